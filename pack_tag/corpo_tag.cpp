/*
 * Draws the body of hang tags on the current printer, in millimetres. `desenha_tags` loops over
 * the tags of one size. For each tag it takes origins from `trabalho` through `ocupa_coluna_tag`,
 * draws each text piece with `fonte` and `texto_tag`, draws the barcode through the window's
 * txtbarra box and Picture1, and paints the pictures with `figura_tag`. It then closes the tag's
 * place with `fecha_coluna`. The pieces share the column counter in `trabalho` and the printer's
 * font and scale, which stay in force between calls.
 */
#include "corpo_tag.h"

#include "barcode/ean13and8.h"
#include "labels/print_job_state.h"
#include "platform/printers.h"
#include "platform/text.h"
#include "platform/units.h"

namespace {

const QString kFranklin = QStringLiteral("Franklin Gothic Medium");
const QString kCalibri = QStringLiteral("Calibri");
// Width of the source region that every tag picture is painted from.
constexpr double kLarguraFonteFiguraMm = 300;

// Name, size and bold are set together. They stay in force on the printer until the next call.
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
  // Read before `coluna_margem` advances the counter, so the pictogram column matches the text
  // column. For example, a counter of 1 gives col1 and picto_col1, and the counter becomes 2.
  const bool primeira = trabalho.coluna_atual == 1;
  const double x = coluna_margem(trabalho.margem_tag_col1, trabalho.margem_tag_col2);
  return {x, trabalho.margem_tag_topo,
          primeira ? trabalho.margem_tag_picto_col1 : trabalho.margem_tag_picto_col2,
          trabalho.margem_tag_picto_topo};
}

void referencia_tag(const OrigemTag& o, const QString& m_referencia) {
  fonte(kCalibri, 20, true);
  texto_tag(o.x + 28, o.y - 1, m_referencia);
}

void codigo_barras_tag(JanelaPackTag& janela, const OrigemTag& o, const QString& m_codbar,
                       bool desenha) {
  // The code is stored in the window's box; the digits under the bars are read back from it.
  janela.txtbarra() = m_codbar;
  PrinterDevice& p = printers::current();
  // The drawer works in pixels. The millimetre scale is restored on both the error path and the
  // normal path, so later pieces land in millimetres.
  p.setScaleMode(ScaleMode::Pixels);
  try {
    // Only the first 12 characters go to the drawer.
    if (desenha) DrawEAN13(janela.Picture1(), 1, janela.txtbarra().left(12), false);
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
  // For a 13-character code, mid(0, 6) takes characters 1 to 6 and mid(6, 7) takes characters 7 to
  // 13.
  texto_tag(o.x + 14.2, o.y + 13.8, codigo.mid(0, 6));
  fonte(kFranklin, 6, false);
  texto_tag(o.x + 25.4, o.y + 13.8, codigo.mid(6, 7));
}

void tamanho_tag(const OrigemTag& o, const QString& m_tamanho) {
  // The font and position are chosen by length. For example, "38" prints at 26 pt at (X + 1, Y +
  // 7).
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
  // The source height is the picture's natural height in millimetres, so its whole height maps
  // into the box.
  const double alturaFiguraMm = units::twipsToMm(figura.naturalSizeTwips().height());
  printers::current().paintPicture(figura, xMm, yMm, larguraMm, alturaMm, 0, 0,
                                   kLarguraFonteFiguraMm, alturaFiguraMm);
}

const Picture& pictograma(const JanelaPackTag& janela, const QString& material) {
  // For example, " couro " becomes "COURO" and gives the leather pictogram.
  const QString nome = text::upper(text::trim(material));
  if (nome == u"COURO") return janela.pctcouro();
  if (nome == u"TECIDO") return janela.pcttecido();
  return janela.pctsintetico();
}

void desenha_tags(JanelaPackTag& janela, const QString& m_descricao, const QString& m_referencia,
                  const QString& m_codigo, const QString& m_codbar, const QString& m_tamanho,
                  std::int16_t m_qte, const QString& m_cor, const BlocoFiguras& bloco,
                  bool negritoAposReferencia) {
  // The description is split once for all the tags of this size.
  const LinhasTag linhas = divide_descricao_tag(m_descricao, m_cor);
  for (int i = 1; i <= m_qte; ++i) {
    // Set again for every tag, because the barcode step changes the scale.
    printers::current().setScaleMode(ScaleMode::Millimeters);
    const OrigemTag o = ocupa_coluna_tag();
    try {
      referencia_tag(o, m_referencia);
      if (!negritoAposReferencia) printers::current().setFontBold(false);
      // The size's symbol is drawn for its first tag; the others paint the same picture.
      codigo_barras_tag(janela, o, m_codbar, i == 1);
    } catch (...) {
      // A spoilt tag still fills its place, so the next one lands where it belongs.
      fecha_coluna();
      throw;
    }
    codigo_produto_tag(o, m_codigo);
    digitos_tag(o, janela.txtbarra());
    // A blank size skips both the size and the description lines.
    if (!text::isBlank(m_tamanho)) {
      tamanho_tag(o, m_tamanho);
      linhas_tag(o, linhas);
    }
    figura_tag(janela.pctbase(), o.px, o.py, 58, bloco.alturaBase);
    figura_tag(pictograma(janela, janela.cmbcabedal()), o.px + 12, o.py + bloco.topoCabedal, 70,
               bloco.alturaPictograma);
    figura_tag(pictograma(janela, janela.cmbforro()), o.px + 12, o.py + bloco.topoForro, 70,
               bloco.alturaPictograma);
    figura_tag(pictograma(janela, janela.cmbsola()), o.px + 12, o.py + bloco.topoSola, 70,
               bloco.alturaPictograma);
    // Every tag closes its place; the second tag of a row starts a new page.
    fecha_coluna();
  }
}
