#include "etipack.h"

#include "barcode/code39.h"
#include "labels/desenho_etiqueta.h"
#include "labels/module1.h"
#include "labels/print_job_state.h"
#include "pack_tag/volume_pack.h"
#include "platform/printers.h"

#include <cmath>

namespace {

constexpr qsizetype kMaxFornecedor = 20;
constexpr qsizetype kMaxDescricao = 35;
// The frame's origin lies this far left of and above the text origin.
constexpr float kRecuoMolduraX = 2.7f;
constexpr float kRecuoMolduraY = 3.0f;
// The fitted texts lose this much of the size the printer reports, step by step.
constexpr double kPassoReducao = 0.3;
constexpr double kLarguraDescricao = 92;
constexpr double kLarguraGrade = 60;

// A text in the label font with its left edge and the top of its line (x, y) mm from the
// text origin (margem_pack_x, margem_pack_y).
void escreve_aqui(double xMm, double yMm, const QString& s) {
  PrinterDevice& p = printers::current();
  p.setCurrentX(trabalho.margem_pack_x + xMm);
  p.setCurrentY(trabalho.margem_pack_y + yMm);
  p.print(s);
}

void escreve(double xMm, double yMm, double pontos, bool negrito, const QString& s) {
  PrinterDevice& p = printers::current();
  p.setFontSize(pontos);
  p.setFontBold(negrito);
  escreve_aqui(xMm, yMm, s);
}

// A filled box of the frame, x from x1 to x2 and y from y1 to y2, placed from the frame
// origin (deslocamento_x, deslocamento_y).
void regua(double x1Mm, double x2Mm, double y1Mm, double y2Mm) {
  printers::current().fillBox(trabalho.deslocamento_x + x1Mm, trabalho.deslocamento_y + y1Mm,
                              trabalho.deslocamento_x + x2Mm, trabalho.deslocamento_y + y2Mm);
}

// The banner logo, from the frame origin, cut from a region 300 mm wide.
void logo(const JanelaEtiPack& janela, const QString& M_TIPO) {
  const OrigemEtiqueta moldura{trabalho.deslocamento_x, trabalho.deslocamento_y};
  if (M_TIPO == QStringLiteral("M")) {
    pinta_logo(janela.pctlogo2(), moldura, 15, 5.9, 70, 17, 300);
  } else {
    pinta_logo(janela.pctlogo1(), moldura, 3, 6.5, 70, 17, 300);
  }
}

// Lowers the printer's size, as it reports it, by one step. The lowering has no floor of
// its own: a size the printer refuses ends it.
bool reduz_fonte() {
  PrinterDevice& p = printers::current();
  const double antes = p.font().sizePt;
  p.setFontSize(antes - kPassoReducao);
  return p.font().sizePt < antes;
}

// The volume's entry in Code 39: the whole entry while the EAN box shows, else its first 12
// characters. Drawn in the picture box's pixels, pasted in millimetres.
void codigo_barras(JanelaEtiPack& janela, const QString& m_codigo) {
  janela.txtbarra() = m_codigo;
  const QString barras = janela.txtean_visivel() ? janela.txtbarra() : janela.txtbarra().left(12);
  DrawCode39(janela.Picture1(), 1, barras, false, false);
  PrinterDevice& p = printers::current();
  p.setScaleMode(ScaleMode::Millimeters);
  p.paintPicture(janela.Picture1().picture(), trabalho.margem_pack_x + 13,
                 trabalho.margem_pack_y + 75, 70, 35);
}

// The whole entry under the bars, centred on 50 mm by its width in whole millimetres. It is
// measured in the bold the supplier left and printed regular.
void texto_codigo(const QString& codigo) {
  PrinterDevice& p = printers::current();
  p.setFontSize(13);
  const double x = 50 - std::floor(p.textWidth(codigo)) / 2;
  p.setFontBold(false);
  escreve_aqui(x, 102, codigo);
}

// 14 pt bold, lowered while wider than 92 mm (a description of exactly 92 mm stays).
void descricao(const QString& m_descricao) {
  PrinterDevice& p = printers::current();
  p.setFontSize(14);
  p.setFontBold(true);
  while (p.textWidth(m_descricao) > kLarguraDescricao && reduz_fonte()) {
  }
  escreve_aqui(1.5, 68.4, m_descricao);
}

// Right-aligned on 93 mm.
void total(const QString& m_total) {
  PrinterDevice& p = printers::current();
  p.setFontSize(25);
  p.setFontBold(true);
  escreve_aqui(93 - p.textWidth(m_total), 117, m_total);
}

// Both grid lines centred on 35 mm at the size that fits the first one into 60 mm; the
// second is not fitted by itself.
void linhas_grade(const QString& linha1, const QString& linha2) {
  PrinterDevice& p = printers::current();
  double tamanho = 24;
  p.setFontSize(tamanho);
  p.setFontBold(true);
  while (p.textWidth(linha1) > kLarguraGrade && reduz_fonte()) tamanho -= kPassoReducao;
  p.setFontSize(tamanho);
  escreve_aqui(35 - p.textWidth(linha1) / 2, 108, linha1);
  escreve_aqui(35 - p.textWidth(linha2) / 2, 117, linha2);
}

// A volume text longer than five characters ("003/120") prints smaller.
void volume(const QString& texto) {
  if (texto.size() > 5) {
    escreve(25.2, 131.7, 12, true, texto);
  } else {
    escreve(30, 130, 16, true, texto);
  }
}

}  // namespace

void EtiPack(JanelaEtiPack& janela, const QString& M_TIPO, const QString& m_cd,
             const QString& m_pedido, const QString& m_master, QString& m_fornecedor,
             QString& m_descricao, const QString& m_cor, QString& m_codigo,
             const QString& /*m_grade*/, const QString& /*m_qte*/, const QString& m_total,
             std::int16_t m_inicio, std::int16_t m_fim, const QString& m_semana) {
  PrinterDevice& p = printers::current();
  trabalho.fonte_etiqueta = QStringLiteral("Franklin Gothic Medium");
  p.setFontName(trabalho.fonte_etiqueta);
  p.setScaleMode(ScaleMode::Millimeters);
  trabalho.deslocamento_x = trabalho.margem_pack_x - kRecuoMolduraX;
  trabalho.deslocamento_y = trabalho.margem_pack_y - kRecuoMolduraY;

  for (int i = m_inicio; i <= m_fim; ++i) {
    m_codigo = janela.lsteanpack().value(i - 1);
    const QString texto_vol = texto_volume(i, janela.lblmax(), m_fim);

    logo(janela, M_TIPO);
    regua(2, 99, 5, 5.4);
    regua(2, 99, 23, 23.4);
    regua(35.6, 35.9, 5, 23.4);
    escreve(34, 5, 14, false, QStringLiteral("CD - DESTINO"));
    escreve(34, 11.7, 18, true, m_cd);
    escreve(14, 21, 16, false, QStringLiteral("PEDIDO"));
    escreve(55, 21, 16, false, QStringLiteral("Cód. Master"));
    escreve(4.5, 26.7, 20, true, m_pedido);
    escreve(55, 26.7, 20, true, m_master);
    regua(2, 99, 37, 37.3);
    regua(53, 53.3, 23, 37);
    escreve(26, 34.4, 16, false, QStringLiteral("FORNECEDOR"));
    m_fornecedor = m_fornecedor.left(kMaxFornecedor);
    escreve(13, 39.7, 20, true, m_fornecedor);
    regua(2, 99, 49.7, 50);
    codigo_barras(janela, m_codigo);
    texto_codigo(janela.txtbarra());
    escreve(2, 50, 16, false, QStringLiteral("NOTA FISCAL:"));
    regua(2, 99, 64, 64.3);
    escreve(36, 62.5, 14, false, QStringLiteral("Descrição"));
    m_descricao = m_descricao.left(kMaxDescricao);
    descricao(m_descricao);
    regua(2, 99, 77, 77.3);
    escreve(2, 74.5, 14, false, QStringLiteral("COR"));
    escreve(2, 79.7, 16, true, m_cor);
    regua(2, 99, 110.5, 110.8);
    escreve(77, 110, 16, true, QStringLiteral("TOTAL"));
    total(m_total);
    linhas_grade(janela.txtgrade1(), janela.txtgrade2());
    regua(2, 74, 119.5, 119.8);
    regua(74, 74.3, 110.5, 129.8);
    regua(2, 99, 129.5, 129.8);
    regua(51, 51.3, 129.5, 140.3);
    escreve(2, 130, 18, false, QStringLiteral("Volume:"));
    volume(texto_vol);
    escreve(50, 130, 18, false, QStringLiteral("Semana:"));
    escreve(75, 130, 18, true, m_semana);
    regua(2, 99, 89, 89.3);
    regua(2, 2.2, 5, 140);       // left border
    regua(99, 99.2, 5, 140);     // right border
    regua(2, 99.2, 140, 140.3);  // bottom border
    p.newPage();
  }
}
