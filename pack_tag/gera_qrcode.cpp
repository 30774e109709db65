#include "gera_qrcode.h"

#include "requisicao_qrcode.h"
#include "volume_pack.h"

#include "labels/print_job_state.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/messages.h"
#include "platform/process.h"
#include "platform/text.h"

#include <QFileInfo>

#include <optional>
#include <utility>

int espera_qrcode_ms = kEsperaQrcodePadraoMs;

namespace {

// The program ends its work before the last picture reaches the disk.
constexpr int kPausaAposQrMs = 200;

// An entry of lsteanpack: master code, pack code, volume text.
QString master_de(const QString& item) { return text::trim(item.section(u'|', 0, 0)); }
QString pack_de(const QString& item) {
  const QStringList partes = item.split(u'|');
  return partes.size() > 1 ? text::trim(partes.at(1)) : QString();
}

// First item of the first-volume list and last item of the last-volume list; no range when
// either is empty or not a number.
std::optional<std::pair<int, int>> faixa_volumes(const JanelaPackTag& janela) {
  const QStringList vol1 = janela.cmb_vol1();
  const QStringList vol2 = janela.cmb_vol2();
  if (vol1.isEmpty() || vol2.isEmpty()) return std::nullopt;
  const auto primeiro = text::parseInt16(vol1.first());
  const auto ultimo = text::parseInt16(vol2.last());
  if (!primeiro || !ultimo) return std::nullopt;
  return std::pair<int, int>{*primeiro, *ultimo};
}

// The pack codes of the product's volumes in the lists' range, each looked up as the label
// prints it: the product's own entry for that volume. Volumes of other products never stand
// in for the product's, whatever their place in the order.
QStringList codigos_da_faixa(const JanelaPackTag& janela) {
  QStringList codigos;
  const auto faixa = faixa_volumes(janela);
  if (!faixa) return codigos;
  const CodigosPack pack(janela.lsteanpack(), janela.txtcodigo1());
  for (int v = faixa->first; v <= faixa->second; ++v) {
    if (const auto codigo = pack.codigo(chave_volume(v, janela.lblmax()))) codigos << *codigo;
  }
  return codigos;
}

enum class Pedido { Nenhum, SemQrcode, Necessario };

// In an order with the DEPARTAMENTO column only a missing picture of the product asks for a
// request; a product whose codes are all blank has no QR code.
Pedido verifica_imagens_departamento(const QStringList& codigos) {
  bool algumCodigo = false;
  for (const QString& codigo : codigos) {
    if (codigo.isEmpty()) continue;
    algumCodigo = true;
    if (!files::fileExists(imagem_qrcode(codigo))) return Pedido::Necessario;
  }
  return algumCodigo || codigos.isEmpty() ? Pedido::Nenhum : Pedido::SemQrcode;
}

// The codes of the request: every entry of the product, or the product's volumes of the
// range when the order has the DEPARTAMENTO column.
QStringList codigos_da_requisicao(const JanelaPackTag& janela) {
  if (janela.tem_departamento()) return codigos_da_faixa(janela);
  QStringList codigos;
  const QString master = text::trim(janela.txtcodigo1());
  for (const QString& item : janela.lsteanpack()) {
    if (master_de(item) == master) codigos << pack_de(item);
  }
  return codigos;
}

// Every code of the request that names a picture has it.
bool imagens_feitas(const QStringList& codigos) {
  for (const QString& codigo : codigos) {
    if (codigo_tem_imagem(codigo) && !files::fileExists(imagem_qrcode(codigo))) return false;
  }
  return true;
}

}  // namespace

ProcessResult executa_programa_qr(const QString& java, const QString& pastaPrograma,
                                  const QString& jar, int esperaMs) {
  // Started directly, never through a shell: neither the Java folder nor anything of the
  // order can change what runs. Under a UTF-8 locale the QR program names pictures as this
  // program looks for them, with no second run of itself that could outlive the wait.
  return runAndWait(java, {QStringLiteral("-jar"), jar}, pastaPrograma, esperaMs,
                    {QStringLiteral("LC_ALL=C.UTF-8")});
}

bool Gera_QrCode(JanelaPackTag& janela) {
  const QString pastaJava = janela.lbljava();
  const QString java = text::isBlank(pastaJava) ? QString() : files::join(pastaJava, kProgramaJava);
  if (!files::fileExists(java)) {
    msgBox(QStringLiteral("O Caminho do arquivo Java.exe não foi definido!"), MsgButtons::Ok,
           MsgIcon::Critical);
    return false;
  }

  if (janela.tem_departamento()) {
    switch (verifica_imagens_departamento(codigos_da_faixa(janela))) {
      case Pedido::SemQrcode:
        trabalho.imprime_qrcode = false;
        return true;
      case Pedido::Nenhum:
        return true;
      case Pedido::Necessario:
        break;
    }
  }

  apaga_imagens_qrcode();
  const QStringList codigos = codigos_da_requisicao(janela);
  grava_requisicao(codigos);

  const QString pastaPrograma = files::programFolder();
  const QString jar = files::findNoCase(pastaPrograma, kArquivoQrJar);
  if (!files::fileExists(jar)) {
    msgBox(QStringLiteral("O arquivo Qr.jar não foi localizado na pasta do programa [") +
           pastaPrograma + u']');
    return false;
  }

  ProcessResult execucao;
  {
    BusyCursor ampulheta;
    execucao =
        executa_programa_qr(java, pastaPrograma, QFileInfo(jar).fileName(), espera_qrcode_ms);
    pauseMs(kPausaAposQrMs);
  }
  // A program that had to be stopped made no pictures we can trust.
  if (execucao.timedOut) return false;
  return imagens_feitas(codigos);
}

bool faltam_qrcodes(const JanelaPackTag& janela, int inicio, int fim) {
  const CodigosPack pack(janela.lsteanpack(), janela.txtcodigo1());
  for (int i = inicio; i <= fim; ++i) {
    const QString codigo = pack.codigo(chave_volume(i, janela.lblmax())).value_or(QString());
    if (codigo.isEmpty()) continue;
    if (!trabalho.imprime_qrcode || !files::fileExists(imagem_qrcode(codigo))) return true;
  }
  return false;
}
