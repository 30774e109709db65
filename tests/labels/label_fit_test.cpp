// The product labels and the header label on Qt's real printer device with the installed
// font substitutes: each label of a table of label data is printed alone into a PDF, read back
// word by word with pdftotext, and every word must stand inside its own label (from the
// column's left margin to 40 mm further). The few words that the layouts' own fixed positions
// put past the label, whatever the font, are listed by name. Beside it, the draw order that
// keeps the EAN digits readable: they are printed after the barcode picture.

#include "layout_fixture.h"

#include "labels/imprime_40_45_2.h"
#include "labels/imprime_acessorio_40_20_2.h"
#include "labels/imprime_cabecalho.h"
#include "labels/imprime_oculta_40_20_2.h"
#include "labels/module1.h"
#include "labels/print_job_state.h"

#include "platform/fonts.h"
#include "platform/printers.h"
#include "tests/support/pdf_printer.h"
#include "tests/support/tools.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QTemporaryDir>

#include <functional>
#include <set>

namespace {

constexpr double kLarguraEtiqueta = 40;
// pdftotext rounds word boxes to hundredths of a point.
constexpr double kFolgaMm = 0.02;

enum class Tipo { Frente, Oculta, Acessorio, Cabecalho, CabecalhoOculta };

// One label's data, as the dispatcher passes it from the sample orders and from the longest
// texts the orders carry.
struct Dados {
  const char* nome;
  QString descricao, cor, referencia, codigo, barra, tamanho, preco, pedido;
};

const Dados kDados[] = {
    {"sample box front", "SCARPIN VERNIZ SALTO 7", "PRETO", "033", "1234567033", "7891234033108",
     "33", "199,90", "1400050831"},
    {"unpriced, 30-pt reference", "SANDÁLIA RASTEIRA", "CARAMELO", "127", "1234567127",
     "7891234127104", "35", "0,00", "1400050831"},
    {"one-line accented description", "SANDÁLIA TRANÇADA", "AZUL", "034", "1234567034",
     "7891234034105", "36", "89,90", "1400050831"},
    {"long two-line description, five-digit price",
     "SANDÁLIA PLATAFORMA TRANÇADA COURO NATURAL COM FIVELA", "MARROM CONHAQUE", "998",
     "9876543998", "7899876998106", "XGG", "999,99", "9999999999"},
    {"sample accessory", "BOLSA TIRACOLO MATELASSE", "PRETO", "001", "4567890001", "7891112223334",
     "U", "249,90", "1400050831"},
};

// What the layouts' own positions put past the label's right edge, in any font of the widths
// the labels were measured in (Calibri's are Carlito's): kind, column, which text and why.
enum class Papel { Referencia, Reais, Centavos, Descricao };
struct ForaDaEtiqueta {
  Tipo tipo;
  int coluna;
  Papel papel;
  const char* porque;
};
const ForaDaEtiqueta kForaPelaPosicao[] = {
    {Tipo::Oculta, 1, Papel::Referencia,
     "Calibri 20 bold at 2.3 + 28 mm: three digits need 10.7 mm, the label leaves 9.7"},
    {Tipo::Oculta, 2, Papel::Referencia, "the right column adds 5 mm to the same position"},
    {Tipo::Oculta, 2, Papel::Descricao,
     "the second description line is the whole rest of the description, never cut, and the "
     "right column starts it 5.5 mm in"},
    {Tipo::Acessorio, 1, Papel::Centavos,
     "Calibri 12 bold cents placed by their width at 5 pt, so they end 1.4 widths past "
     "-4.8 + 43 mm"},
    {Tipo::Acessorio, 2, Papel::Centavos, "the right column's origin is 3.3 mm further right"},
    {Tipo::Acessorio, 2, Papel::Reais, "Calibri 24 bold reais right-aligned at -1.5 + 44.4 mm"},
};

bool eh_do_papel(Papel papel, const Dados& d, const QString& palavra) {
  switch (papel) {
    case Papel::Referencia:
      return palavra == d.referencia;
    case Papel::Reais:
      return palavra == reais_do_preco(d.preco);
    case Papel::Centavos:
      return palavra == centavos_do_preco(d.preco);
    case Papel::Descricao:
      return d.descricao.split(u' ').contains(palavra);
  }
  return false;
}

// The entry of the list that a word is, if any.
const ForaDaEtiqueta* fora_pela_posicao(Tipo tipo, int coluna, const Dados& d,
                                        const QString& palavra) {
  for (const ForaDaEtiqueta& f : kForaPelaPosicao) {
    if (f.tipo == tipo && f.coluna == coluna && eh_do_papel(f.papel, d, palavra)) return &f;
  }
  return nullptr;
}

const char* nome(Tipo t) {
  switch (t) {
    case Tipo::Frente:
      return "box front";
    case Tipo::Oculta:
      return "hidden";
    case Tipo::Acessorio:
      return "accessory";
    case Tipo::Cabecalho:
      return "box-front header";
    case Tipo::CabecalhoOculta:
      return "hidden header";
  }
  return "";
}

class LabelFitTest : public ::testing::Test {
 protected:
  void SetUp() override { novo_trabalho(); }
  // The job from its known start, in one call; each row of a table begins with it.
  void novo_trabalho() {
    ASSERT_TRUE(dir_.isValid());
    pdf_ = dir_.filePath(QStringLiteral("etiqueta.pdf"));
    reinicia_variaveis_publicas();
    printers::installBackend(std::make_unique<PdfPrinterBackend>("Etiquetadora", pdf_));
    // The built-in margins of the settings file.
    trabalho.margem_fc_col1 = 0;
    trabalho.margem_fc_col2 = 40;
    trabalho.margem_fc_topo = 3;
    trabalho.margem_oculta_col1 = 3;
    trabalho.margem_oculta_col2 = 45;
    trabalho.margem_oculta_topo = 3;
  }

  // Prints one label of that kind in that column on a page of the kind, and reads it back.
  std::vector<testtools::PdfWord> imprime(Tipo tipo, int coluna, const Dados& d) {
    PrinterDevice& p = printers::current();
    p.setScaleMode(ScaleMode::Millimeters);
    p.setPaperSize(kPaperUserDefined);
    p.setWidthTwips(9000);
    p.setHeightTwips(tipo == Tipo::Frente || tipo == Tipo::Cabecalho ? 2660 : 1200);
    p.setFontName(trabalho.fonte_etiqueta);
    trabalho.coluna_atual = coluna;
    janela.arquivo = d.pedido;
    janela.complemento = QStringLiteral("CALCADOS FEMININOS");
    janela.subsegmento = QStringLiteral("SALTO ALTO");
    QString descricao = d.descricao;
    QString promocao;
    switch (tipo) {
      case Tipo::Frente:
        Imprime_40_45_2(janela, "M", descricao, d.cor, d.referencia, d.codigo, d.barra, d.tamanho,
                        d.preco, 1, promocao, "23", "A");
        break;
      case Tipo::Oculta:
        Imprime_Oculta_40_20_2(janela, "M", d.descricao, d.referencia, d.codigo, d.barra, d.tamanho,
                               1, d.cor);
        break;
      case Tipo::Acessorio:
        Imprime_Acessorio_40_20_2(janela, "M", d.descricao + u' ' + d.cor, d.referencia, d.codigo,
                                  d.barra, "1", d.preco, 1, "A", "23", QString());
        break;
      case Tipo::Cabecalho:
        Imprime_CabecAlho(janela, "FC");
        break;
      case Tipo::CabecalhoOculta:
        Imprime_CabecAlho(janela, "OCULTA");
        break;
    }
    p.endDoc();
    return testtools::pdfWords(pdf_);
  }

  static double margem(Tipo tipo, int coluna) {
    const bool frente = tipo == Tipo::Frente || tipo == Tipo::Cabecalho;
    if (coluna == 1) return frente ? trabalho.margem_fc_col1 : trabalho.margem_oculta_col1;
    return frente ? trabalho.margem_fc_col2 : trabalho.margem_oculta_col2;
  }

  QTemporaryDir dir_;
  QString pdf_;
  JanelaFalsa janela;
};

TEST_F(LabelFitTest, EachLabelFontNameResolvesToItsInstalledSubstitute) {
  for (const fonts::Substitute& s : fonts::substitutes()) {
    SCOPED_TRACE(s.name.toStdString());
    EXPECT_TRUE(QFontDatabase::hasFamily(s.substitute))
        << s.substitute.toStdString() << " is not installed; run scripts/setup.sh ("
        << s.package.toStdString() << ")";
    EXPECT_EQ(QFontInfo(QFont(s.name)).family(), s.substitute);
    EXPECT_EQ(QFontInfo(QFont(s.name.toUpper())).family(), s.substitute);
  }
}

TEST_F(LabelFitTest, EveryTextStaysOnItsLabelSaveThoseTheLayoutsPlacePastIt) {
  std::set<const ForaDaEtiqueta*> vistos;  // the listed texts seen past their label
  for (const Tipo tipo :
       {Tipo::Frente, Tipo::Oculta, Tipo::Acessorio, Tipo::Cabecalho, Tipo::CabecalhoOculta}) {
    const bool cabecalho = tipo == Tipo::Cabecalho || tipo == Tipo::CabecalhoOculta;
    // The header prints its row in both columns at once.
    for (int coluna : cabecalho ? std::vector<int>{1} : std::vector<int>{1, 2}) {
      for (const Dados& d : kDados) {
        SCOPED_TRACE(std::string(nome(tipo)) + ", column " + std::to_string(coluna) + ", " +
                     d.nome);
        novo_trabalho();
        const auto palavras = imprime(tipo, coluna, d);
        ASSERT_FALSE(palavras.empty());
        for (const testtools::PdfWord& w : palavras) {
          SCOPED_TRACE('"' + w.text.toStdString() + "\" from " + std::to_string(w.mm.left()) +
                       " to " + std::to_string(w.mm.right()) + " mm");
          // A header word belongs to the column it starts in.
          const int suaColuna = cabecalho && w.mm.left() >= margem(tipo, 2) ? 2 : coluna;
          const double esquerda = margem(tipo, suaColuna);
          const double direita = esquerda + kLarguraEtiqueta;
          const bool dentro = w.mm.right() <= direita + kFolgaMm;
          if (const ForaDaEtiqueta* f =
                  cabecalho ? nullptr : fora_pela_posicao(tipo, coluna, d, w.text)) {
            if (!dentro) vistos.insert(f);
            continue;
          }
          EXPECT_TRUE(dentro) << "past the label's right edge at " << direita << " mm";
          // The accessory's origin lies left of the column's margin; its texts do not.
          EXPECT_GE(w.mm.left(), esquerda - kFolgaMm) << "left of the label";
        }
      }
    }
  }
  // Each entry of the list is still true of some label of the table.
  for (const ForaDaEtiqueta& f : kForaPelaPosicao) {
    EXPECT_TRUE(vistos.count(&f)) << "now fits, take it off the list: " << f.porque;
  }
}

TEST_F(LabelFitTest, HeaderRowShrinksUntilALongNumberStaysOnItsLabel) {
  const Dados longo{"", "", "", "", "", "", "", "", "14000508311400050831"};
  for (const Tipo tipo : {Tipo::Cabecalho, Tipo::CabecalhoOculta}) {
    SCOPED_TRACE(nome(tipo));
    novo_trabalho();
    const auto palavras = imprime(tipo, 1, longo);
    const PrinterDevice& p = printers::current();
    // Smaller than the Part's size, in the layouts' 0.05-pt steps.
    const double inicial = tipo == Tipo::Cabecalho ? 12 : 10;
    EXPECT_LT(p.font().sizePt, inicial);
    const double passos = (inicial - p.font().sizePt) / 0.05;
    EXPECT_NEAR(passos, std::round(passos), 1e-3);
    ASSERT_EQ(palavras.size(), 4u);  // "Pedido:" and the number in each column
    for (int coluna = 1; coluna <= 2; ++coluna) {
      const double direita = margem(tipo, coluna) + kLarguraEtiqueta;
      const testtools::PdfWord& numero = palavras[2 * coluna - 1];
      EXPECT_EQ(numero.text, longo.pedido);
      EXPECT_LE(numero.mm.right(), direita + kFolgaMm);
      // One step larger would not have fitted (widths grow with the size): the row is no
      // smaller than it must be. The right-hand column starts furthest in.
      if (coluna == 2) {
        const double s = p.font().sizePt;
        EXPECT_GT((numero.mm.right() - margem(tipo, coluna)) * (s + 0.05) / s,
                  kLarguraEtiqueta - 0.3);
      }
      // The number still follows "Pedido: ".
      EXPECT_GE(numero.mm.left(), palavras[2 * coluna - 2].mm.right());
    }
  }
}

// The recording printer keeps the order of the operations: the digits under the bars must
// come after the barcode picture, or the picture's white would cover them.
class DrawOrderTest : public LayoutTest {};

TEST_F(DrawOrderTest, EanDigitsArePrintedAfterTheBarcodePicture) {
  const Dados& d = kDados[0];
  for (const Tipo tipo : {Tipo::Frente, Tipo::Oculta}) {
    SCOPED_TRACE(nome(tipo));
    novo_trabalho();
    QString descricao = d.descricao;
    QString promocao;
    if (tipo == Tipo::Frente) {
      Imprime_40_45_2(janela, "M", descricao, d.cor, d.referencia, d.codigo, d.barra, d.tamanho,
                      d.preco, 1, promocao, "23", "A");
    } else {
      Imprime_Oculta_40_20_2(janela, "M", d.descricao, d.referencia, d.codigo, d.barra, d.tamanho,
                             1, d.cor);
    }
    const auto ops = impressora().ops();
    std::optional<size_t> barras, esquerda, direita;
    for (size_t i = 0; i < ops.size(); ++i) {
      const PrintOp& op = ops[i];
      // The barcode picture is the one that is not a banner logo (those are 1000 x 100).
      if (op.kind == PrintOp::Kind::Picture && op.image.width() != 1000) barras = i;
      if (op.kind == PrintOp::Kind::Text && op.text == d.barra.left(6)) esquerda = i;
      if (op.kind == PrintOp::Kind::Text && op.text == d.barra.mid(6, 7)) direita = i;
    }
    ASSERT_TRUE(barras && esquerda && direita);
    EXPECT_GT(*esquerda, *barras);
    EXPECT_GT(*direita, *barras);
  }
}

}  // namespace
