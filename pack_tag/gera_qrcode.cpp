#include "gera_qrcode.h"

#include "requisicao_qrcode.h"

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

// The entry that volume v designates in an order with the DEPARTAMENTO column.
std::optional<QString> entrada_do_volume(const QStringList& lista, int volume) {
  if (volume < 1 || volume > lista.size()) return std::nullopt;
  return lista.at(volume - 1);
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

enum class Pedido { Nenhum, SemQrcode, Necessario };

// In an order with the DEPARTAMENTO column only a missing picture of the product asks for a
// request; a blank pack code of the product met first means the product has no QR code.
Pedido verifica_imagens_departamento(const JanelaPackTag& janela, QString& codigoTeste) {
  const auto faixa = faixa_volumes(janela);
  if (!faixa) return Pedido::Nenhum;
  const QString master = text::trim(janela.txtcodigo1());
  for (int v = faixa->first; v <= faixa->second; ++v) {
    const auto item = entrada_do_volume(janela.lsteanpack(), v);
    if (!item || master_de(*item) != master) continue;
    const QString codigo = pack_de(*item);
    if (codigo.isEmpty()) return Pedido::SemQrcode;
    if (!files::fileExists(imagem_qrcode(codigo))) {
      codigoTeste = codigo;
      return Pedido::Necessario;
    }
  }
  return Pedido::Nenhum;
}

// The codes of the request: every entry of the product, or every entry of the volume range
// when the order has the DEPARTAMENTO column.
QStringList codigos_da_requisicao(const JanelaPackTag& janela, QString& codigoTeste) {
  QStringList itens;
  if (!janela.tem_departamento()) {
    const QString master = text::trim(janela.txtcodigo1());
    for (const QString& item : janela.lsteanpack()) {
      if (master_de(item) == master) itens << item;
    }
  } else if (const auto faixa = faixa_volumes(janela)) {
    for (int v = faixa->first; v <= faixa->second; ++v) {
      if (const auto item = entrada_do_volume(janela.lsteanpack(), v)) itens << *item;
    }
  }
  QStringList codigos;
  for (const QString& item : itens) {
    const QString codigo = pack_de(item);
    if (codigoTeste.isEmpty()) codigoTeste = codigo;
    codigos << codigo;
  }
  return codigos;
}

}  // namespace

bool Gera_QrCode(JanelaPackTag& janela) {
  const QString pastaJava = janela.lbljava();
  const QString java = text::isBlank(pastaJava) ? QString() : files::join(pastaJava, kProgramaJava);
  if (!files::fileExists(java)) {
    msgBox(QStringLiteral("O Caminho do arquivo Java.exe não foi definido!"), MsgButtons::Ok,
           MsgIcon::Critical);
    return false;
  }

  QString codigoTeste;
  if (janela.tem_departamento()) {
    switch (verifica_imagens_departamento(janela, codigoTeste)) {
      case Pedido::SemQrcode:
        imprime_qrcode = false;
        return true;
      case Pedido::Nenhum:
        return true;
      case Pedido::Necessario:
        break;
    }
  }

  apaga_imagens_qrcode();
  grava_requisicao(codigos_da_requisicao(janela, codigoTeste));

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
    // Started directly, never through a shell: neither the Java folder nor anything of the
    // order can change what runs.
    execucao = runAndWait(java, {QStringLiteral("-jar"), QFileInfo(jar).fileName()}, pastaPrograma,
                          espera_qrcode_ms);
    pauseMs(kPausaAposQrMs);
  }
  // A program that had to be stopped made no pictures we can trust.
  if (execucao.timedOut) return false;
  return files::fileExists(imagem_qrcode(codigoTeste));
}
