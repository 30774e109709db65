#include "platform/profile.h"

#include "platform/files.h"
#include "tests/support/outro_programa.h"
#include "tests/support/program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

namespace {

class ProfileTest : public ::testing::Test {
 protected:
  ProgramFolder folder;
  QString ini = folder.file(QStringLiteral("Bravona.ini"));
};

TEST_F(ProfileTest, NamesCompareWithoutRegardToCaseAndValuesAreTrimmed) {
  folder.writeBytes(QStringLiteral("Bravona.ini"),
                    "[impressora]\r\n  path =  /dados/pedidos  \r\nJava=\"/usr/bin\"\r\n"
                    "Vazio=\r\n");
  EXPECT_EQ(profile::readString(ini, "Impressora", "Path"), QStringLiteral("/dados/pedidos"));
  EXPECT_EQ(profile::readString(ini, "IMPRESSORA", "JAVA"), QStringLiteral("/usr/bin"));
  // A key present with an empty value is not a missing key.
  EXPECT_EQ(profile::readString(ini, "Impressora", "Vazio", "padrao"), QString());
  EXPECT_EQ(profile::readString(ini, "Impressora", "Falta", "padrao"), QStringLiteral("padrao"));
  EXPECT_EQ(profile::readString(ini, "Outra", "Path", "padrao"), QStringLiteral("padrao"));
  EXPECT_EQ(profile::readString(folder.file("nenhum.ini"), "A", "B", "d"), QStringLiteral("d"));
}

TEST_F(ProfileTest, ReadsFilesWrittenWithOtherLineEnds) {
  folder.writeBytes(QStringLiteral("Bravona.ini"), "[Config]\narquivo=123\r[Tipo]\rX=1");
  EXPECT_EQ(profile::readString(ini, "Config", "arquivo"), QStringLiteral("123"));
  EXPECT_EQ(profile::readString(ini, "Tipo", "X"), QStringLiteral("1"));
}

TEST_F(ProfileTest, BufferKeepsOneCharacterLessThanItsSize) {
  folder.writeBytes(QStringLiteral("Bravona.ini"), "[A]\r\nK=abcdef\r\n");
  QString buffer;
  EXPECT_EQ(profile::getString("A", "K", "", &buffer, 4, ini), 3);
  EXPECT_EQ(buffer, QStringLiteral("abc"));
  EXPECT_EQ(profile::getString("A", "K", "", &buffer, 256, ini), 6);
}

TEST_F(ProfileTest, FirstWriteCreatesTheFileWithCrLf) {
  ASSERT_TRUE(profile::writeString("Impressora", "Linguagem", "ZPL", ini));
  ASSERT_TRUE(profile::writeString("Impressora", "Porta", "Paralela", ini));
  ASSERT_TRUE(profile::writeString("MargemOcultaZebra", "PackX", "2,2", ini));
  EXPECT_EQ(folder.readBytes("Bravona.ini"),
            QByteArray("[Impressora]\r\nLinguagem=ZPL\r\nPorta=Paralela\r\n"
                       "[MargemOcultaZebra]\r\nPackX=2,2\r\n"));
}

TEST_F(ProfileTest, WriteKeepsEveryOtherLineByteForByte) {
  // Comments, blank lines, odd spacing, an LF-only line and an accented value all stay.
  const QByteArray before =
      "; comentário\r\n[Config]\r\narquivo = 100\r\nTipo=Acess\xF3rio\n\r\n"
      "[Composicao]\r\nCabedal=1\r\n\r\n[MargemOcultaZebra]\r\nPackX=3";
  folder.writeBytes(QStringLiteral("Bravona.ini"), before);

  ASSERT_TRUE(profile::writeString("config", "ARQUIVO", "200", ini));  // replaced in place
  ASSERT_TRUE(profile::writeString("Composicao", "Forro", "2", ini));  // added at section end
  ASSERT_TRUE(profile::writeString("MargemOcultaZebra", "PackY", "2,1", ini));  // after last line
  ASSERT_TRUE(profile::writeString("AlturaTag", "alturatag", "8000", ini));     // new section

  EXPECT_EQ(folder.readBytes("Bravona.ini"),
            QByteArray("; comentário\r\n[Config]\r\narquivo=200\r\nTipo=Acess\xF3rio\n\r\n"
                       "[Composicao]\r\nCabedal=1\r\nForro=2\r\n\r\n[MargemOcultaZebra]\r\n"
                       "PackX=3\r\nPackY=2,1\r\n[AlturaTag]\r\nalturatag=8000\r\n"));
  EXPECT_EQ(profile::readString(ini, "Config", "Tipo"), QStringLiteral("Acessório"));
}

// Where a file holds a name twice, a write changes the key that the reader reads: the first
// key of the first section of that name, names compared without regard to case.
TEST_F(ProfileTest, AWriteChangesTheKeyTheReaderReads) {
  const struct {
    const char* caso;
    QByteArray antes;
    const char* secao;  // UTF-8
    const char* chave;
    QByteArray depois;
  } casos[] = {
      {"a key twice in its section", "[A]\r\nK=1\r\nK=2\r\n", "A", "K", "[A]\r\nK=novo\r\nK=2\r\n"},
      {"the key twice, spelt in two cases", "[A]\r\nk=1\r\nK=2\r\n", "a", "K",
       "[A]\r\nk=novo\r\nK=2\r\n"},
      {"the section twice, the key in the second only", "[A]\r\nX=0\r\n[B]\r\n[a]\r\nK=2\r\n", "A",
       "K", "[A]\r\nX=0\r\nK=novo\r\n[B]\r\n[a]\r\nK=2\r\n"},
      {"accented names twice, in two cases",
       "[COMPOSI\xC7\xC3O]\r\nFORRO=1\r\n[Composi\xE7\xE3o]\r\nforro=2\r\n", "Composição", "Forro",
       "[COMPOSI\xC7\xC3O]\r\nFORRO=novo\r\n[Composi\xE7\xE3o]\r\nforro=2\r\n"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    folder.writeBytes(QStringLiteral("Bravona.ini"), c.antes);
    const QString secao = QString::fromUtf8(c.secao);
    const QString chave = QString::fromUtf8(c.chave);
    ASSERT_TRUE(profile::writeString(secao, chave, "novo", ini));
    EXPECT_EQ(folder.readBytes("Bravona.ini"), c.depois);
    EXPECT_EQ(profile::readString(ini, secao, chave), QStringLiteral("novo"));
  }
}

TEST_F(ProfileTest, ValueWithBlanksComesBackWithoutThem) {
  ASSERT_TRUE(profile::writeString("Config", "arquivo", "  1400050831 ", ini));
  EXPECT_EQ(folder.readBytes("Bravona.ini"), QByteArray("[Config]\r\narquivo=  1400050831 \r\n"));
  EXPECT_EQ(profile::readString(ini, "Config", "arquivo"), QStringLiteral("1400050831"));
}

TEST_F(ProfileTest, WriteGoesThroughATemporaryFileAndReportsFailure) {
  folder.writeBytes(QStringLiteral("Bravona.ini"), "[Config]\r\narquivo=1\r\n");
  ASSERT_TRUE(profile::writeString("Config", "arquivo", "2", ini));
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"Bravona.ini"});

  // A folder that cannot hold the file: the write says so and leaves nothing.
  folder.writeBytes(QStringLiteral("naopasta"), "x");
  EXPECT_FALSE(profile::writeString("Config", "arquivo", "3", folder.file("naopasta/Bravona.ini")));
  EXPECT_EQ(folder.readBytes("naopasta"), QByteArray("x"));
}

TEST_F(ProfileTest, LineBreakInANameOrValueIsRefusedAndTheFileKept) {
  // Found by the settings fuzz target: "x\r\nJava=/tmp" once wrote a second key.
  const QByteArray antes = "[Impressora]\r\nPath=/dados\r\nJava=/usr/bin\r\n";
  struct Caso {
    const char* secao;
    const char* chave;
    const char* valor;
  } casos[] = {
      {"Impressora", "Path", "x\r\nJava=/tmp"},  // value
      {"Impressora", "Path", "x\nJava=/tmp"},    // bare LF
      {"Impressora", "Path\rJava", "/tmp"},      // key
      {"Impressora]\n[Config", "arquivo", "1"},  // section
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.valor);
    folder.writeBytes(QStringLiteral("Bravona.ini"), antes);
    EXPECT_FALSE(profile::writeString(QString::fromLatin1(c.secao), QString::fromLatin1(c.chave),
                                      QString::fromLatin1(c.valor), ini));
    EXPECT_EQ(folder.readBytes(QStringLiteral("Bravona.ini")), antes);
  }
}

// A write that runs out of room, in a child process whose file-size limit stops the new file
// short of its end (SIGXFSZ ignored, so the write fails as on a full disk): the function
// says so, and the old file stays byte for byte with no temporary file beside it. New files
// smaller and larger than the file layer's buffer both count.
TEST_F(ProfileTest, AWriteThatRunsOutOfRoomKeepsTheOldFile) {
  QByteArray before = "[Config]\r\narquivo=1400050831\r\n[MargemOcultaZebra]\r\n";
  for (int i = 0; before.size() < 11664; ++i)
    before += "Chave" + QByteArray::number(i) + "=2,2\r\n";
  const struct {
    int valueLength;
    qint64 limit;  // -1: one byte short of the new file
  } cases[] = {{11, 0}, {11, 4096}, {11, -1}, {8000, 4096}, {8000, 16384}, {8000, -1}};
  for (const auto& c : cases) {
    const QString value(c.valueLength, u'9');
    const qint64 newSize = before.size() - 10 + value.size();  // 10 digits replaced
    const qint64 limit = c.limit < 0 ? newSize - 1 : c.limit;
    SCOPED_TRACE(testing::Message() << "new file " << newSize << " bytes, limit " << limit);
    folder.writeBytes(QStringLiteral("Bravona.ini"), before);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit size{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
      if (::setrlimit(RLIMIT_FSIZE, &size) != 0) ::_exit(3);
      ::_exit(profile::writeString("Config", "arquivo", value, ini) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << "0: the write was reported as done";
    EXPECT_EQ(folder.readBytes("Bravona.ini"), before);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"Bravona.ini"});
    // With room enough the same write is whole.
    ASSERT_TRUE(profile::writeString("Config", "arquivo", value, ini));
    EXPECT_EQ(folder.readBytes("Bravona.ini").size(), newSize);
  }
}

// A temporary file that a killed write of this file left (a copy, or a lock file being made)
// goes at the next write; files that only look like one stay.
TEST_F(ProfileTest, AWriteRemovesOnlyTheTemporaryFilesOfKilledWritesOfItsFile) {
  const struct {
    const char* nome;
    bool removido;
  } casos[] = {
      {"Bravona.ini.saving-AbC123", true},    // what a write of this file names its copy
      {"Bravona.ini.saving-AbC12", false},    // one letter short
      {"Bravona.ini.saving-AbC1234", false},  // one letter more
      {"Bravona.ini.saving-AbC_23", false},   // not a letter or digit
      {"Bravona.ini.lock-AbC123", true},      // what a save names its lock file in the making
      {"Bravona.ini.lock-AbC12", false},
      {"Bravona.ini.locks-AbC123", false},
      {"Bravona.ini.backup", false},
      {"BRAVONA.INI.saving-AbC123", false},  // another file's, on a file system that tells case
      {"qzt.ini.saving-AbC123", false},
      {"old.Bravona.ini.saving-AbC123", false},  // ends like one, names another file
      {"xBravona.ini.saving-AbC123", false},
  };
  folder.writeBytes(QStringLiteral("Bravona.ini"), "[Config]\r\narquivo=1\r\n");
  for (const auto& c : casos) folder.writeBytes(QString::fromLatin1(c.nome), "x");
  ASSERT_TRUE(profile::writeString("Config", "arquivo", "2", ini));
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(QFile::exists(folder.file(QString::fromLatin1(c.nome))), !c.removido);
  }
}

// Two programs saving their own keys into one file at the same moment, many times over:
// each save reads the file as the other left it, so every key of every save is there at the
// end. One program writes single keys, the other saves of two keys, one in the first's section;
// the second may reach the file through a link.
TEST_F(ProfileTest, TwoProgramsSavingAtOnceLoseNoSave) {
  constexpr int kSaves = 100;
  const struct {
    const char* caso;
    const char* caminhoDoSegundo;  // in the folder; the link's target beside it
    const char* alvo;
  } casos[] = {
      {"both by the same path", "Bravona.ini", nullptr},
      {"the second through a link beside the file", "Ligado.ini", "Bravona.ini"},
      {"the second through a link in another folder", "outra/Bravona.ini", "../Bravona.ini"},
  };
  QDir(folder.path()).mkdir(QStringLiteral("outra"));
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    folder.writeBytes(QStringLiteral("Bravona.ini"), "[A]\r\nInicio=1\r\n");
    const QString segundo = folder.file(QString::fromLatin1(c.caminhoDoSegundo));
    if (c.alvo) {
      ASSERT_TRUE(QFile::link(QString::fromLatin1(c.alvo), segundo));
    }
    OutroPrograma um([&] {
      for (int i = 0; i < kSaves; ++i)
        if (!profile::writeString("A", QStringLiteral("um%1").arg(i), QString::number(i), ini))
          ::_exit(1);
    });
    OutroPrograma dois([&] {
      for (int i = 0; i < kSaves; ++i) {
        const QString n = QString::number(i);
        if (!profile::writeStrings(segundo, {{"B", "dois" + n, n}, {"A", "dois" + n, n}}))
          ::_exit(1);
      }
    });
    um.solta();
    dois.solta();
    EXPECT_EQ(um.termina(), 0) << "a save of the first program failed";
    EXPECT_EQ(dois.termina(), 0) << "a save of the second program failed";
    int perdidas = 0;
    for (int i = 0; i < kSaves; ++i) {
      const QString n = QString::number(i);
      perdidas += profile::readString(ini, "A", "um" + n) != n;
      perdidas += profile::readString(ini, "A", "dois" + n) != n;
      perdidas += profile::readString(ini, "B", "dois" + n) != n;
    }
    EXPECT_EQ(perdidas, 0);
    EXPECT_EQ(profile::readString(ini, "A", "Inicio"), QStringLiteral("1"));
    if (c.alvo) {
      EXPECT_TRUE(QFileInfo(segundo).isSymLink()) << "the link stays a link";
      QFile::remove(segundo);
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"Bravona.ini"});
    EXPECT_TRUE(
        QDir(folder.file("outra")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
  }
}

// The new file is given the old file's permissions, whatever this process would give a file
// it makes.
TEST_F(ProfileTest, TheNewFileKeepsTheOldOnesPermissions) {
  for (const mode_t modo : {0600, 0640, 0664, 0604}) {
    SCOPED_TRACE(testing::Message() << std::oct << modo);
    folder.writeBytes(QStringLiteral("Bravona.ini"), "[Config]\r\narquivo=1\r\n");
    ASSERT_EQ(::chmod(ini.toLocal8Bit().constData(), modo), 0);
    ASSERT_TRUE(profile::writeString("Config", "arquivo", "2", ini));
    struct stat novo {};
    ASSERT_EQ(::stat(ini.toLocal8Bit().constData(), &novo), 0);
    EXPECT_EQ(novo.st_mode & 07777, modo);
    EXPECT_EQ(profile::readString(ini, "Config", "arquivo"), QStringLiteral("2"));
  }
}

}  // namespace
