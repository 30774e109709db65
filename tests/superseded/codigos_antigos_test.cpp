// The older code lookups on the real main window's order list: the fixed-column bar code of a
// size, and an accessory's EAN and master code.

#include "janela_antiga_fixture.h"

#include "superseded/codigos_antigos.h"

namespace {

// A fixed-column line: each part padded to its columns.
QString linha(const char* barras, const char* tamanho, const char* sel1, const char* sel2,
              const char* sel3, const char* sel4, const char* cor) {
  auto campo = [](const char* s, int largura) {
    // Pads with blanks or cuts to the width, so every part keeps its columns.
    return QString::fromLatin1(s).leftJustified(largura, u' ', true);
  };
  // Columns 0 to 13 hold the bar code, 14 to 15 the size, 17 to 26, 29 to 38, 44 to 53 and 64 to
  // 65 the four selection parts, and 66 to 75 the colour: 76 characters in all.
  return campo(barras, 14) + campo(tamanho, 2) + u'x' + campo(sel1, 10) + QStringLiteral("xx") +
         campo(sel2, 10) + QStringLiteral("xxxxx") + campo(sel3, 10) + QString(10, u'x') +
         campo(sel4, 2) + campo(cor, 10);
}

// The four selection parts each line must match, in column order.
const SelecaoCodBar kSelecao{QStringLiteral("GRUPO"), QStringLiteral("LINHA"),
                             QStringLiteral("MODELO"), QStringLiteral("01")};

class CodigosAntigos : public JanelaAntigaTeste {};

struct CasoCodBar {
  QStringList linhas;
  int tamanho;
  const char* esperado;
  const char* origem;
};

// The colour on screen has blanks around it; t38a has blanks in its columns and still matches, so
// both sides are trimmed before comparing.
TEST_F(CodigosAntigos, RetCodBar) {
  j_.txtcor->setText(QStringLiteral(" PRETO "));
  const QString un1 = linha("00000000000UN1", "UN", "GRUPO", "LINHA", "MODELO", "01", "PRETO");
  const QString un2 = linha("00000000000UN2", "UN", "GRUPO", "LINHA", "MODELO", "01", "PRETO");
  const QString t38a = linha("00000000000038", "38", " GRUPO", "LINHA ", "MODELO", "01", " PRETO");
  const QString t38b = linha("00000000000381", "38", "GRUPO", "LINHA", "MODELO", "01", "PRETO");
  const QString t05 = linha("00000000000005", "05", "GRUPO", "LINHA", "MODELO", "01", "PRETO");
  const QString t5b = linha("0000000000005B", " 5", "GRUPO", "LINHA", "MODELO", "01", "PRETO");
  const QString outraCor = linha("000000000000AZ", "38", "GRUPO", "LINHA", "MODELO", "01", "AZUL");
  const QString outroGrupo =
      linha("000000000000GR", "38", "grupo", "LINHA", "MODELO", "01", "PRETO");
  const QString ilegivel = linha("000000000000XX", "3X", "GRUPO", "LINHA", "MODELO", "01", "PRETO");
  const CasoCodBar casos[] = {
      {{un1, t38a, t38b},
       38,
       "00000000000038",
       "the first line of the size; UN before it does not stop"},
      {{un1, un2}, 38, "00000000000UN2", "only UN lines: the last of them"},
      {{un1, un2}, 5, "00000000000UN2", "whatever the size"},
      {{t05}, 5, "00000000000005", "05 matches 5"},
      {{t5b}, 5, "0000000000005B", "a blank before a single digit"},
      {{outraCor, outroGrupo}, 38, "", "another colour, another selection (capitals count)"},
      {{ilegivel, t38b}, 38, "00000000000381", "a size that is not a number is passed over"},
      {{}, 38, "", "an empty list"},
  };
  for (const CasoCodBar& c : casos) {
    SCOPED_TRACE(c.origem);
    *j_.List1 = c.linhas;
    EXPECT_EQ(ret_codbar(j_, kSelecao, static_cast<std::int16_t>(c.tamanho)),
              QString::fromLatin1(c.esperado));
  }
}

TEST_F(CodigosAntigos, LinhaCurtaComparaColunasVazias) {
  // A line of 16 characters: every selection column is empty, so blank texts fit.
  j_.txtcor->clear();
  *j_.List1 = QStringList{QStringLiteral("12345678901234 7")};
  EXPECT_EQ(ret_codbar(j_, SelecaoCodBar{}, 7), QStringLiteral("12345678901234"));
  // Non-empty selection parts cannot match empty columns, so nothing is found.
  EXPECT_EQ(ret_codbar(j_, kSelecao, 7), QString());
}

TEST_F(CodigosAntigos, RetCodComplementoAcessorio) {
  struct Caso {
    QStringList linhas;
    const char* barra;
    const char* master;
    const char* origem;
  };
  // Fields are split at ";": the second holds the colour, the fourth the description, the seventh
  // the EAN and the eighth the master code.
  const Caso casos[] = {
      {{"1;PRETO;x;BOLSA;1;A;789123456789;ABC1234XYZ"},
       "7891234567895",
       "ABC1234XYZ",
       "12 digits completed; 10-character code fits by its first 7"},
      {{"1;PRETO;x;BOLSA;1;A; 7891234567895 ; ABC1234 ", "1;PRETO;x;BOLSA;1;A;111;ABC1234"},
       "7891234567895",
       "ABC1234",
       "13 digits stay; trimmed; the first fitting line wins"},
      {{"1;AZUL;x;BOLSA;1;A;789123456789;ABC1234", "1;PRETO;x;CINTO;1;A;789123456789;ABC1234"},
       "",
       "",
       "no fitting line"},
      {{"1;PRETO;x;BOLSA", "1;PRETO;x;BOLSA;1;A;2000000000015;ABC1234"},
       "2000000000015",
       "ABC1234",
       "a short line is passed over"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.origem);
    // The screen's description "BOLSA " has a trailing blank and still matches the "BOLSA" field.
    j_.txtcodigo->setText(QStringLiteral("ABC1234"));
    j_.txtdescricao->setText(QStringLiteral("BOLSA "));
    j_.txtcor->setText(QStringLiteral("PRETO"));
    *j_.lblbarra = QStringLiteral("antes");
    *j_.lblmaster = QStringLiteral("antes");
    *j_.List1 = c.linhas;
    ret_codcomplementoAcessorio(j_);
    EXPECT_EQ(*j_.lblbarra, QString::fromLatin1(c.barra));
    EXPECT_EQ(*j_.lblmaster, QString::fromLatin1(c.master));
  }
}

}  // namespace
