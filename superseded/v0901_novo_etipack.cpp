#include "v0901_novo_etipack.h"

#include "desenho_corrugado_antigo.h"

#include "pack_tag/requisicao_qrcode.h"
#include "pack_tag/separa_string.h"
#include "pack_tag/volume_pack.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/printers.h"
#include "platform/text.h"

#include <QHash>

#include <optional>
#include <vector>

using namespace corrugado_antigo;

namespace {

const QString kErroQrcode = QStringLiteral("Erro ao Gerar o QRcode");
const QString kAcessorios = QStringLiteral("ACESSÓRIOS");
constexpr int kMaxCaracteres = 26;  // supplier and description

// The campaign in one or two lines. A campaign of one word comes back on line 2 of the
// split and is printed as line 1.
DuasLinhas linhas_campanha(const QString& campanha) {
  if (text::isBlank(campanha)) return {};
  const DuasLinhas linhas = divide_em_duas_linhas(campanha);
  if (text::isBlank(linhas.linha1)) return {linhas.linha2, QString()};
  return linhas;
}

// The pack code of every volume, and the QR picture of every code that has one. Empty when a
// volume with a code would lack its picture: its page would carry a code no QR says.
struct Volumes {
  std::vector<QString> codigos;
  QHash<QString, Picture> figuras;
};

std::optional<Volumes> le_volumes(const JanelaPackTag& janela, int inicio, int fim) {
  Volumes v;
  for (int i = inicio; i <= fim; ++i) {
    const QString codigo =
        codigo_pack(janela.lsteanpack(), janela.txtcodigo1(), chave_volume(i, janela.lblmax()));
    v.codigos.push_back(codigo);
    if (text::isBlank(codigo) || v.figuras.contains(codigo)) continue;
    // A code with a folder separator, "." or ".." names no picture, so none is read from
    // outside tmp.
    const QString arquivo = imagem_qrcode(codigo);
    if (arquivo.isEmpty() || !files::fileExists(arquivo)) return std::nullopt;
    Picture imagem = Picture::load(arquivo);
    if (imagem.isNull()) return std::nullopt;
    v.figuras.insert(codigo, std::move(imagem));
  }
  return v;
}

// Row 5: "ACESSÓRIOS" when the order has no department column, put in the box just for the
// print.
void departamento(JanelaPackTag& janela) {
  if (!janela.tem_departamento()) janela.set_txtdepartamento(kAcessorios);
  fonte_arial(18, false);
  centrado(21.2, 38, janela.txtdepartamento());
  if (!janela.tem_departamento()) janela.set_txtdepartamento(QString());
}

// Row 6: one line a little lower and further right, or two lines, each fitted afresh.
void campanha(const DuasLinhas& linhas) {
  if (text::isBlank(linhas.linha1) && text::isBlank(linhas.linha2)) return;
  if (text::isBlank(linhas.linha2)) {
    fonte_ajustada(linhas.linha1, kAjusteCampanha, true);
    centrado(70.5, 25, linhas.linha1);
    return;
  }
  fonte_ajustada(linhas.linha1, kAjusteCampanha, true);
  centrado(70, 18.5, linhas.linha1);
  fonte_ajustada(linhas.linha2, kAjusteCampanha, true);
  centrado(70, 28.5, linhas.linha2);
}

// Row 20: the box is cleared first, so a page without a code never shows the previous one's.
void qrcode(JanelaPackTag& janela, const Volumes& volumes) {
  janela.pictqrcode() = Picture();
  const auto achada = volumes.figuras.constFind(text::trim(janela.txtbarra()));
  if (achada == volumes.figuras.cend()) return;
  janela.pictqrcode() = *achada;
  figura(janela.pictqrcode(), 49.5, 91, 42, 42);
}

void moldura() {
  regua(2, 4, 2.4, 140);       // left edge
  regua(98.6, 4, 99, 140);     // right edge
  regua(2, 4, 99, 4.4);        // top edge
  regua(2, 19, 99, 19.4);      // under the destination
  regua(46, 19, 46.3, 49);     // upper column divider
  regua(2, 34, 46.3, 34.4);    // under the order number
  regua(2, 48.4, 99, 49);      // under the department and campaign
  regua(2, 40, 46.3, 40.4);    // under the week
  regua(2, 64, 99, 64.4);      // under the supplier
  regua(46, 64, 46.3, 79.9);   // middle column divider
  regua(2, 79.9, 99, 80.3);    // under the master code and colour
  regua(2, 95, 99, 95.4);      // under the description
  regua(2, 105, 46.3, 105.3);  // under grid line 1
  regua(2, 130, 46.3, 130.3);  // above the volume text
  regua(2, 113, 46.3, 113.3);  // under grid line 2
  regua(46, 95, 46.3, 140);    // lower column divider
  regua(2, 139.6, 99, 140);    // bottom edge
}

}  // namespace

void V0901Novo_EtiPack(JanelaPackTag& janela, const QString& /*M_TIPO*/, QString& m_cd,
                       const QString& /*m_pedido*/, const QString& /*m_master*/,
                       const QString& /*m_fornecedor*/, const QString& /*m_descricao*/,
                       const QString& m_cor, QString& m_codigo, const QString& /*m_grade*/,
                       const QString& /*m_qte*/, const QString& m_total, std::int16_t m_inicio,
                       std::int16_t m_fim, const QString& /*m_semana*/) {
  std::optional<Volumes> volumes;
  if (pede_qrcodes(janela)) volumes = le_volumes(janela, m_inicio, m_fim);
  if (!volumes) {
    msgBox(kErroQrcode, MsgButtons::Ok, MsgIcon::Critical);
    return;
  }

  const DuasLinhas linhasCampanha = linhas_campanha(janela.txtcampanha());
  prepara_pagina_corrugado();

  for (int i = m_inicio; i <= m_fim; ++i) {
    m_codigo = volumes->codigos.at(static_cast<size_t>(i - m_inicio));
    const QString volume = texto_volume(i, janela.lblmax(), m_fim);

    m_cd = janela.txtdestino1();
    fonte_arial(34, true);
    centrado(48, 2, m_cd);
    fonte_arial(16, false);
    centrado(20.5, 16.6, QStringLiteral("Pedido:"));
    fonte_arial(20, false);
    centrado(21.2, 22.8, janela.txtarquivo());
    fonte_arial(12, false);
    centrado(21.5, 31.7, QStringLiteral("Semana CD: ") + janela.txtsemana1());
    departamento(janela);
    campanha(linhasCampanha);
    const QString inicio = text::trim(janela.txtiniciopromocao());
    if (!inicio.isEmpty()) {
      fonte_arial(16, false);
      centrado(70, 39, QStringLiteral("Início: ") + inicio);
    }
    const QString fornecedor = text::trim(janela.txtfornecedor1()).left(kMaxCaracteres);
    fonte_ajustada(fornecedor, kAjusteFornecedor, false);
    centrado(47.7, 50.5, fornecedor);
    fonte_arial(16, false);
    centrado(21.5, 62.6, QStringLiteral("Cód. Master:"));
    fonte_arial(22, true);
    centrado(20.5, 68.3, janela.txtcodigo1());
    fonte_arial(16, false);
    centrado(70, 62.6, QStringLiteral("Cor:"));
    fonte_arial(18, false);
    centrado(70, 68.8, m_cor);
    fonte_arial(16, false);
    centrado(48, 78, QStringLiteral("Descrição:"));
    const QString descricao = text::trim(janela.txtdescricao1()).left(kMaxCaracteres);
    fonte_ajustada(descricao, kAjusteDescricao, false);
    centrado(47.5, 84.8, descricao);
    janela.txtbarra() = m_codigo;
    fonte_ajustada(janela.txtgrade1(), kAjusteGrade, false);
    centrado(21.7, 95, janela.txtgrade1());
    fonte_ajustada(janela.txtgrade2(), kAjusteGrade, false);
    centrado(21.7, 104, janela.txtgrade2());
    fonte_arial(12, false);
    a_esquerda(5, 120, QStringLiteral("Total:"));
    fonte_arial(44, false);
    a_esquerda(17, 110.3, m_total);
    fonte_arial(16, false);
    centrado(21, 130, QStringLiteral("Volume: ") + volume);
    qrcode(janela, *volumes);
    fonte_arial(12, false);
    centrado(70, 130, janela.txtbarra());
    moldura();
    printers::current().newPage();
  }
}
