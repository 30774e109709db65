/*
 * Tests the settings-file and helper functions of module1: the default file that gera_ini_base
 * writes, reading with le_ini, GravaIni's failure report, printer choice by exact name, the font
 * check, key filters and select-on-focus. Each test gets its own ProgramFolder, where
 * caminho_arquivo_ini resolves, and a recording message service installed for its duration so that
 * shown messages can be counted and compared.
 */
#include "labels/module1.h"

#include "platform/messages.h"
#include "platform/printers.h"
#include "platform/recording_printer.h"

#include "tests/support/program_folder.h"

#include <QDir>
#include <QLineEdit>

#include <sys/inotify.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

class Module1Test : public ::testing::Test {
 protected:
  ProgramFolder folder;
  RecordingMessageService messages;
  void SetUp() override { setMessageService(&messages); }
  // The global service is unset so that later tests do not report into a recorder that no longer
  // exists.
  void TearDown() override { setMessageService(nullptr); }
};

// The expected file uses CRLF line ends, decimal commas and the folder's path in local 8-bit
// encoding under Path; a key that the default file lacks reads back as the given default.
TEST_F(Module1Test, DefaultSettingsFileHoldsSeventeenKeysInOrder) {
  gera_ini_base();
  const QByteArray expected =
      "[Impressora]\r\nLinguagem=ZPL\r\nPorta=Paralela\r\nPortaSerial=Com1\r\n"
      "ConfiguracaoPortaSerial=9800,N,8,1\r\nPortaParalela=LPT1\r\nPortaParalelaUSB=LPT1\r\n"
      "NomeCompartilhamento=Zebra\r\nPath=" +
      folder.path().toLocal8Bit() +
      "\r\nTipoOculta=3\r\n"
      "[MargemOcultaZebra]\r\nMargem_oculta1=0\r\nMargem_oculta11=40\r\nMargem_oculta2=2,2\r\n"
      "Mx4045_1=0\r\nMx4045_2=40\r\nMx4045=2,2\r\nPackX=2,2\r\nPackY=2,1\r\n";
  // Bytes are compared, so key order, case and line ends all count.
  EXPECT_EQ(folder.readBytes("Bravona.ini"), expected);
  EXPECT_EQ(le_ini(caminho_arquivo_ini(), "Config", "arquivo", ""), QString());
}

TEST_F(Module1Test, DefaultSettingsFileDeletesTheOldBatchFileWhateverItsCase) {
  folder.writeBytes("imprimir.bat", "copy epltemp.prn lpt1");
  gera_ini_base();
  EXPECT_FALSE(QFile::exists(folder.file("imprimir.bat")));
  EXPECT_TRUE(QFile::exists(folder.file("Bravona.ini")));
}

// The file is written in capitals yet still read through caminho_arquivo_ini.
TEST_F(Module1Test, SettingsFileIsFoundWithoutRegardToCase) {
  folder.writeBytes("BRAVONA.INI", "[Config]\r\narquivo=77\r\n");
  EXPECT_EQ(le_ini(caminho_arquivo_ini(), "Config", "arquivo", ""), QStringLiteral("77"));
}

TEST_F(Module1Test, LongValuesComeBackWhole) {
  // Lengths on either side of 256 and 512 catch a value cut at a buffer boundary.
  for (int length : {254, 255, 256, 300, 511, 512, 800}) {
    SCOPED_TRACE(length);
    const QString value(length, u'x');
    folder.writeBytes("Bravona.ini", "[Config]\r\nReferencia=" + value.toLatin1() + "\r\n");
    EXPECT_EQ(le_ini(caminho_arquivo_ini(), "Config", "Referencia", ""), value);
  }
  // A section missing from the file yields the default passed in, here "0".
  EXPECT_EQ(le_ini(caminho_arquivo_ini(), "MargemSuperiorTag", "rotacao", "0"),
            QStringLiteral("0"));
}

// A value of 1 MiB comes back whole from one reading of the file: the kernel counts the opens.
TEST_F(Module1Test, ALongValueIsReadWithOneOpeningOfTheFile) {
  // 1 << 20 = 1,048,576 characters.
  const QString value(1 << 20, u'y');
  folder.writeBytes("Bravona.ini", "[Config]\r\nReferencia=" + value.toLatin1() + "\r\nLote=5\r\n");
  // The watch is added after the file is written, so only opens made by le_ini are counted;
  // non-blocking makes the read loop end once the queue is empty.
  const int inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(inotify, 0);
  ASSERT_GE(
      ::inotify_add_watch(inotify, folder.file("Bravona.ini").toLocal8Bit().constData(), IN_OPEN),
      0);
  const QString read = le_ini(caminho_arquivo_ini(), "Config", "Referencia", "");
  int opens = 0;
  alignas(inotify_event) char events[4096];
  for (ssize_t n; (n = ::read(inotify, events, sizeof events)) > 0;) {
    // Each event is a fixed header followed by len bytes of name, so the cursor advances by both.
    for (char* p = events; p < events + n;
         p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
      opens += (reinterpret_cast<inotify_event*>(p)->mask & IN_OPEN) != 0;
  }
  ::close(inotify);
  EXPECT_EQ(read.size(), value.size());
  EXPECT_EQ(read, value);
  EXPECT_EQ(opens, 1);
}

// A save that cannot be written says so once, with the file's path, whatever the number of
// keys it writes; a save that works says nothing.
TEST_F(Module1Test, AFailedSaveIsReportedOnce) {
  // A save to a writable path passes confere and shows nothing.
  GravaIni bom(folder.file("Bravona.ini"));
  bom.grava("Config", "arquivo", "1");
  bom.grava("Config", "Lote", "2");
  EXPECT_TRUE(bom.confere());
  EXPECT_TRUE(messages.messages().empty());

  // A directory at the file's path makes opening it for writing fail.
  ASSERT_TRUE(QDir().mkpath(folder.file("pasta.ini")));  // a folder where the file should be
  GravaIni ruim(folder.file("pasta.ini"));
  ruim.grava("Config", "arquivo", "1");
  ruim.grava("Config", "Lote", "2");
  // Both conclui and confere report failure, but two keys and two checks still produce a single
  // message.
  EXPECT_FALSE(ruim.conclui());
  EXPECT_FALSE(ruim.confere());
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].text,
            "Não foi possível gravar as configurações em " + folder.file("pasta.ini") + ".");
  EXPECT_EQ(messages.messages()[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(messages.messages()[0].title, "ATENÇÃO!!!");
}

// Fixed printer and font lists; the default is the last name, and every device reports the same
// font list.
class ListBackend : public PrinterBackend {
 public:
  ListBackend(QStringList names, QStringList fonts) : names_(names), fonts_(fonts) {}
  QStringList printerNames() const override { return names_; }
  std::optional<QString> defaultPrinterName() const override {
    // With the four-name list the default is index 3, the printer with the empty name.
    return names_.isEmpty() ? std::nullopt : std::optional<QString>(names_.back());
  }
  std::unique_ptr<PrinterDevice> createDevice(int, const QString& name) override {
    return std::make_unique<RecordingPrinter>(name, fonts_);
  }

 private:
  QStringList names_, fonts_;
};

TEST_F(Module1Test, PrinterIsChosenByItsExactDeviceName) {
  printers::installBackend(std::make_unique<ListBackend>(
      QStringList{"Zebra ZT230", "Argox", "Zebra ZT230", ""}, QStringList{}));
  // Before each case, index 3 is made current: a failed match leaves it there, matching is exact
  // in case and blanks, duplicate names resolve to the lower index, and an empty name matches the
  // empty device name.
  struct Case {
    const char* name;
    bool found;
    int current;
  } cases[] = {
      {"zebra zt230", false, 3},                 // case counts; the current printer stays
      {"Argox ", false, 3},                      // blanks count
      {"Zebra ZT230", true, 0},                  // the first of two equal names
      {"Argox", true, 1},        {"", true, 3},  // a printer whose device name is empty
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    printers::makeCurrent(3);
    EXPECT_EQ(seleciona_impressora(c.name), c.found);
    EXPECT_EQ(printers::currentIndex(), c.current);
  }
  // With no printers at all, even the empty name is not found.
  printers::installBackend(std::make_unique<ListBackend>(QStringList{}, QStringList{}));
  EXPECT_FALSE(seleciona_impressora(""));
}

// Missing fonts are named in one message in a fixed order, each followed by a comma; comparison
// ignores letter case and surrounding blanks; with every font present nothing is shown.
TEST_F(Module1Test, FontCheckNamesTheMissingFontsInOneMessage) {
  struct Case {
    QStringList fonts;
    QStringList messages;
  } cases[] = {
      {{"Estrangelo Edessa", "Franklin Gothic Medium", "Calibri", "Malgun Gothic Semilight"}, {}},
      {{"Estrangelo Edessa", "Franklin Gothic Medium", "Arial"},
       {"Atenção: Instale as seguintes fontes: Calibri,Malgun Gothic Semilight,"}},
      // Letter case and blanks around a printer's font name do not matter.
      {{" calibri  ", "ESTRANGELO EDESSA", "franklin gothic medium", "Malgun Gothic Semilight"},
       {}},
      {{},
       {"Atenção: Instale as seguintes fontes: Estrangelo Edessa,Franklin Gothic Medium,Calibri,"
        "Malgun Gothic Semilight,"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fonts.join('/').toStdString());
    printers::installBackend(std::make_unique<ListBackend>(QStringList{"P"}, c.fonts));
    messages.clear();
    verifica_fontes();
    EXPECT_EQ(messages.texts(), c.messages);
    for (const auto& m : messages.messages()) {
      EXPECT_EQ(m.icon, MsgIcon::None);
      EXPECT_EQ(m.title, kDefaultMessageTitle);
    }
  }
}

// A filter returns the key to keep or 0 to drop it: digits, backspace (8) and minus pass both;
// comma passes only the decimal box; letters, space and other control keys are dropped.
TEST(KeyFilters, NumberBoxesKeepOnlyTheirCharacters) {
  struct Case {
    int key;
    int inteiro;
    int decimal;
  } cases[] = {
      {'0', '0', '0'}, {'9', '9', '9'}, {8, 8, 8}, {'-', '-', '-'},
      {',', 0, ','},   {'.', 0, ','},  // a typed full stop becomes the decimal comma
      {'a', 0, 0},     {' ', 0, 0},     {1, 0, 0}, {13, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(filtra_inteiro(c.key), c.inteiro);
    EXPECT_EQ(filtra_decimal(c.key), c.decimal);
  }
}

// "  ab" trims to "ab", two characters, so the selection covers the first two characters of the
// untrimmed text, which are the leading blanks.
TEST(SelectOnFocus, SelectsFromTheStartForTheLengthOfTheTrimmedText) {
  QLineEdit box;
  box.setText("  ab");
  seleciona_texto(&box);
  EXPECT_EQ(box.selectionStart(), 0);
  EXPECT_EQ(box.selectedText(), QStringLiteral("  "));
}

}  // namespace
