// The two further settings files in the program folder: reading one key of "vespira.ini"
// and writing one key of "qzt.ini", byte for byte.

#include "superseded/ini_secundario.h"

#include "tests/support/program_folder.h"

#include <QDir>

#include <gtest/gtest.h>

#include <ostream>
#include <tuple>

// Lets gtest print a QString as quoted text in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

TEST(IniSecundario, CarregaIni) {
  ProgramFolder pasta;
  // Before any file exists the read returns the default text.
  EXPECT_EQ(Carrega_ini(QStringLiteral("Usuario"), QStringLiteral("Nome")),
            QStringLiteral("Nenhum valor lido"));

  const QString longo(200, u'x');
  // Written as "Vespira.INI", to show the file name is matched without regard to case.
  pasta.writeLines(QStringLiteral("Vespira.INI"),
                   {QStringLiteral("[Usuario]"), QStringLiteral("Nome=José"),
                    QStringLiteral("Vazio="), QStringLiteral("Longo=") + longo});
  const struct {
    const char* secao;
    const char* chave;
    QString esperado;
    const char* origem;
  } casos[] = {
      {"Usuario", "Nome", QStringLiteral("José"),
       "a stored value (file found without regard to case)"},
      {"usuario", "NOME", QStringLiteral("José"), "names without regard to case"},
      {"Usuario", "Vazio", QString(), "an empty value is not the default"},
      {"Usuario", "Longo", QString(127, u'x'), "200 characters come back as 127"},
      {"Usuario", "Falta", QStringLiteral("Nenhum valor lido"), "a missing key"},
      {"Outra", "Nome", QStringLiteral("Nenhum valor lido"), "a missing section"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.origem);
    // Section and key are passed as Latin-1.
    EXPECT_EQ(Carrega_ini(QString::fromLatin1(c.secao), QString::fromLatin1(c.chave)), c.esperado);
  }
}

TEST(IniSecundario, GravaNomeUsuarioIni) {
  ProgramFolder pasta;
  EXPECT_EQ(GravaNomeUsuario_ini(QStringLiteral("Usuario"), QStringLiteral("Nome"),
                                 QStringLiteral("Ana")),
            QString());
  // An empty result on success; the file holds one section line and one key line, each ending in
  // CRLF.
  EXPECT_EQ(pasta.readBytes(kArquivoQzt), QByteArray("[Usuario]\r\nNome=Ana\r\n"));

  GravaNomeUsuario_ini(QStringLiteral("Usuario"), QStringLiteral("Nome"), QStringLiteral("José"));
  // The second write replaces the value; "é" is stored as the single Latin-1 byte 0xE9.
  EXPECT_EQ(pasta.readBytes(kArquivoQzt), QByteArray("[Usuario]\r\nNome=Jos\xE9\r\n"));

  // A line break anywhere would add a key of its own: nothing is written.
  for (const auto& [secao, chave, valor] :
       {std::tuple{"Usuario", "Nome", "Ana\r\nAdmin=1"}, std::tuple{"Usuario", "Nome\nAdmin", "1"},
        std::tuple{"Usuario]\r\n[Outra", "Nome", "1"}, std::tuple{"Usuario", "Nome", "Ana\rB"}}) {
    SCOPED_TRACE(valor);
    EXPECT_EQ(GravaNomeUsuario_ini(QString::fromLatin1(secao), QString::fromLatin1(chave),
                                   QString::fromLatin1(valor)),
              QString());
    // Each refused write still returns an empty result and leaves the file's bytes as before.
    EXPECT_EQ(pasta.readBytes(kArquivoQzt), QByteArray("[Usuario]\r\nNome=Jos\xE9\r\n"));
  }
}

TEST(IniSecundario, GravacaoQueFalhaNaoDizNada) {
  ProgramFolder pasta;
  // A folder where the file should be: the write fails and the result is the same.
  QDir(pasta.path()).mkdir(kArquivoQzt);
  EXPECT_EQ(GravaNomeUsuario_ini(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("V")),
            QString());
}

}  // namespace
