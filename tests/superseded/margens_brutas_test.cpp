// The raw margin readers: the key set chosen by the printer language, each blank key's own
// standard, values taken as read, and nothing kept or changed.

#include "superseded/margens_brutas.h"

#include "saida_bruta_fixture.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// One reader under test, its family selector, and the standards it returns in each language's set.
struct Familia {
  const char* leitor;
  FamiliaMargens familia;
  // Reads the family's value from the main window. Every test expects null here, so reading
  // margins leaves that value untouched.
  QString (*pega)(JanelaSaidaBruta&);
  QStringList zpl;   // standards of the ZPL II set, in reading order
  QStringList ppla;  // standards of the PPLA set (the box-front sets end with their fixed top)
};

const std::vector<Familia>& familias() {
  // Six families. The seven- and eight-column PPLA sets repeat 275 past the third column. Both
  // box-front PPLA sets end with a fixed top of 10.
  static const std::vector<Familia> todas = {
      {"pega_margemoculta",
       FamiliaMargens::Oculta,
       pega_margemoculta,
       {"55", "305", "570", "30"},
       {"22", "150", "275"}},
      {"pega_margemoculta7",
       FamiliaMargens::Oculta7,
       pega_margemoculta7,
       {"40", "160", "280", "400", "520", "640", "760", "70"},
       {"22", "150", "275", "275", "275", "275", "275"}},
      {"pega_margemoculta8",
       FamiliaMargens::Oculta8,
       pega_margemoculta8,
       {"40", "160", "280", "400", "520", "640", "760", "880", "70"},
       {"22", "150", "275", "275", "275", "275", "275", "275"}},
      {"pega_margemfc",
       FamiliaMargens::Frente,
       pega_margemfc,
       {"25", "340", "10"},
       {"4", "160", "10"}},
      {"pega_margemfc2",
       FamiliaMargens::FrenteA,
       pega_margemfc2,
       {"260", "610", "25"},
       {"4", "160", "10"}},
      {"pega_margemcorrugado",
       FamiliaMargens::Corrugado,
       pega_margemcorrugado,
       {"25", "70"},
       {"19", "58"}},
  };
  return todas;
}

using MargensBrutasTest = SaidaBrutaTest;

// With no settings file the reader returns an empty list, but it still stores the file's path in
// caminhoIni.
TEST_F(MargensBrutasTest, WithoutASettingsFileNothingIsReadButThePathIsStored) {
  for (const Familia& f : familias()) {
    SCOPED_TRACE(f.leitor);
    principal.caminhoIni.clear();
    EXPECT_TRUE(margens_brutas(principal, f.familia).isEmpty());
    EXPECT_EQ(principal.caminhoIni, pasta.file("Bravona.ini"));
    EXPECT_TRUE(f.pega(principal).isNull());
  }
}

// Only the exact text "ZPL" selects the ZPL set; "zpl", "PPLA" and "Label17" all give the PPLA
// set. A key holding only blanks, or nothing at all, takes its standard.
TEST_F(MargensBrutasTest, MissingOrBlankKeysTakeTheirStandardsInTheLanguagesSet) {
  struct Caso {
    const char* situacao;
    QString linguagem;
    bool zpl;
  } casos[] = {
      {"ZPL", "ZPL", true},
      {"parameters never saved: the PPLA set", "Label17", false},
      {"any letter case but ZPL's own: the PPLA set", "zpl", false},
      {"PPLA", "PPLA", false},
  };
  pasta.writeBytes("Bravona.ini",
                   "[MargemOcultaZebra]\r\nMargem_oculta_zpl_1=   \r\nMargem_oculta_ppla_2=\r\n"
                   "Margem_frente_zpl_2_superior=\r\n");
  for (const Caso& c : casos) {
    for (const Familia& f : familias()) {
      SCOPED_TRACE(std::string(c.situacao) + " / " + f.leitor);
      principal.linguagem = c.linguagem;
      EXPECT_EQ(margens_brutas(principal, f.familia), c.zpl ? f.zpl : f.ppla);
    }
  }
}

// Values are not checked: "abc" and "2,5" come back as read. For Oculta8 in PPLA, key 77's 99
// fills both the seventh and the eighth places. Keys of other families, and other languages' keys,
// do not change the result. The file's bytes stay unchanged.
TEST_F(MargensBrutasTest, ValuesAreTakenAsReadAndNothingChanges) {
  const QByteArray arquivo =
      "[MargemOcultaZebra]\r\nMargem_oculta_zpl_1=12\r\nMargem_oculta_zpl_3=abc\r\n"
      "Margem_oculta_ppla_77=99\r\nMargem_frente_ppla_1=7\r\nMargem_Corrugada_PPLA_Superior=2,"
      "5\r\n";
  pasta.writeBytes("Bravona.ini", arquivo);
  principal.linguagem = "ZPL";
  EXPECT_EQ(margens_brutas(principal, FamiliaMargens::Oculta),
            (QStringList{"12", "305", "abc", "30"}));
  principal.linguagem = "PPLA";
  EXPECT_EQ(margens_brutas(principal, FamiliaMargens::Oculta8),
            (QStringList{"22", "150", "275", "275", "275", "275", "99", "99"}))
      << "the seventh key is read again as the eighth value";
  EXPECT_EQ(margens_brutas(principal, FamiliaMargens::Frente), (QStringList{"7", "160", "10"}));
  EXPECT_EQ(margens_brutas(principal, FamiliaMargens::Corrugado), (QStringList{"19", "2,5"}));
  for (const Familia& f : familias()) EXPECT_TRUE(f.pega(principal).isNull());
  EXPECT_EQ(ini(), arquivo);
}

}  // namespace
