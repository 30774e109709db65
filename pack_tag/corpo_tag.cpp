#include "corpo_tag.h"

#include "barcode/ean13and8.h"
#include "labels/print_job_state.h"
#include "platform/printers.h"
#include "platform/text.h"
#include "platform/units.h"

namespace {

const QString kFranklin = QStringLiteral("Franklin Gothic Medium");
const QString kCalibri = QStringLiteral("Calibri");
constexpr double kLarguraFonteFiguraMm = 300;

void fonte(const QString& nome, double pontos, bool negrito) {
  PrinterDevice& p = printers::current();
  p.setFontName(nome);
  p.setFontSize(pontos);
  p.setFontBold(negrito);
}

}  // namespace

void texto_tag(double xMm, double yMm, const QString& texto) {
  PrinterDevice& p = printers::current();
  p.setCurrentX(xMm);
  p.setCurrentY(yMm);
  p.print(texto);
}

OrigemTag ocupa_coluna_tag() {
  const bool primeira = coluna_atual == 1;
  const double x = coluna_margem(margem_tag_col1, margem_tag_col2);
  return {x, margem_tag_topo, primeira ? margem_tag_picto_col1 : margem_tag_picto_col2,
          margem_tag_picto_topo};
}

void referencia_tag(const OrigemTag& o, const QString& m_referencia) {
  fonte(kCalibri, 20, true);
  texto_tag(o.x + 28, o.y - 1, m_referencia);
}

void codigo_barras_tag(JanelaPackTag& janela, const OrigemTag& o, const QString& m_codbar) {
  janela.txtbarra() = m_codbar;
  PrinterDevice& p = printers::current();
  p.setScaleMode(ScaleMode::Pixels);
  try {
    DrawEAN13(janela.Picture1(), 1, janela.txtbarra().left(12), false);
  } catch (...) {
    p.setScaleMode(ScaleMode::Millimeters);
    throw;
  }
  p.setScaleMode(ScaleMode::Millimeters);
  p.paintPicture(janela.Picture1().picture(), o.x + 9.3, o.y + 10, 35, 8);
}

void codigo_produto_tag(const OrigemTag& o, const QString& m_codigo) {
  fonte(kFranklin, 6, false);
  texto_tag(o.x + 18.3, o.y + 7.5, m_codigo);
}

void digitos_tag(const OrigemTag& o, const QString& codigo) {
  fonte(kFranklin, 6, false);
  texto_tag(o.x + 14.2, o.y + 13.8, codigo.mid(0, 6));
  fonte(kFranklin, 6, false);
  texto_tag(o.x + 25.4, o.y + 13.8, codigo.mid(6, 7));
}

void tamanho_tag(const OrigemTag& o, const QString& m_tamanho) {
  switch (m_tamanho.size()) {
    case 1:
      fonte(kCalibri, 20, true);
      texto_tag(o.x + 4, o.y + 8.5, m_tamanho);
      break;
    case 2:
      fonte(kCalibri, 26, true);
      texto_tag(o.x + 1, o.y + 7, m_tamanho);
      break;
    case 3:
      fonte(kCalibri, 20, true);
      texto_tag(o.x + 0.2, o.y + 7.8, m_tamanho);
      break;
    default:
      break;  // no room for four characters
  }
}

void linhas_tag(const OrigemTag& o, const LinhasTag& linhas) {
  fonte(kFranklin, 6, false);
  texto_tag(o.x + 0.5, o.y + 0.2, text::trim(linhas.linha1));
  fonte(kFranklin, 6, false);
  texto_tag(o.x + 0.5, o.y + 2.4, text::trim(linhas.linha2));
  fonte(kFranklin, 6, false);
  texto_tag(o.x + 0.5, o.y + 4.7, text::trim(linhas.linha3));
}

void figura_tag(const Picture& figura, double xMm, double yMm, double larguraMm, double alturaMm) {
  const double alturaFiguraMm = units::twipsToMm(figura.naturalSizeTwips().height());
  printers::current().paintPicture(figura, xMm, yMm, larguraMm, alturaMm, 0, 0,
                                   kLarguraFonteFiguraMm, alturaFiguraMm);
}

const Picture& pictograma(const JanelaPackTag& janela, const QString& material) {
  const QString nome = text::upper(text::trim(material));
  if (nome == u"COURO") return janela.pctcouro();
  if (nome == u"TECIDO") return janela.pcttecido();
  return janela.pctsintetico();
}
