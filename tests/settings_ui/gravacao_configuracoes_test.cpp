// Saves that cannot be kept, through the windows' own save buttons: a full disk, or another
// program saving, is said once with the file's path, and nothing that was there is lost; a folder
// the settings file cannot hold is refused before anything is written.

#include "settings_ui/frm_parametro_impressora.h"

#include "janela_fixture.h"

#include "platform/folder_picker.h"
#include "platform/forms.h"
#include "platform/text.h"
#include "tests/support/impedimento.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <deque>

namespace {

const QString kNaoGravou = QStringLiteral("Não foi possível gravar as configurações em ");

// Answers the folder dialog with the folders a test queues.
class PastasRespondidas : public FolderPicker {
 public:
  QString pick(QWidget*, const QString&) override {
    if (respostas.empty()) return QString();
    const QString r = respostas.front();
    respostas.pop_front();
    return r;
  }
  std::deque<QString> respostas;
};

class GravacaoTest : public JanelaTest {
 protected:
  void SetUp() override {
    JanelaTest::SetUp();
    setFolderPicker(&picker);
    QDir().mkpath(pasta.file("pedidos"));
    QDir().mkpath(pasta.file("jre/bin"));
    pasta.writeBytes("jre/bin/java", "#!/bin/sh\n");
  }
  void TearDown() override {
    setFolderPicker(nullptr);
    JanelaTest::TearDown();
  }

  // The one message of a save that could not be kept.
  void confereAviso() {
    ASSERT_EQ(mensagens.messages().size(), 1u) << mensagens.texts().join('|').toStdString();
    EXPECT_EQ(mensagens.messages()[0].text, kNaoGravou + pasta.file("Bravona.ini") + u'.');
    EXPECT_EQ(mensagens.messages()[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(mensagens.messages()[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(mensagens.messages()[0].title, "ATENÇÃO!!!");
  }

  PastasRespondidas picker;
};

// Every window that saves settings, on a disk without room or beside another program in the
// middle of its own save: one message each time, the file byte for byte as it was, and the
// window's own steps go on (it closes, as after a save). Once the other program is gone
// (killed, its lock left behind), the same save goes through and leaves nothing beside the
// file.
TEST_F(GravacaoTest, ASaveThatCannotBeKeptSaysSoOnceAndKeepsTheFile) {
  const struct {
    const char* janela;
    const char* botao;
    const char* caixa;  // a box the operator changed before saving
  } casos[] = {
      {"FrmParametroImpressora", "cmd_grava", nullptr},
      {"FrmMargensCxZPL45", "cmd_gravar", "txtmargem1"},
      {"FrmMargensOcultaZPL2", "cmd_gravar", "txtmargem2"},
      {"FrmMargensPackZPL", "cmd_gravar", "txtmargemsuperior"},
      {"FrmCalibraTag", "cmd_gravar", "txtmargemsuperiorTag"},
  };
  for (const Impedimento impedimento : kImpedimentos) {
    for (const auto& c : casos) {
      SCOPED_TRACE(std::string(c.janela) + ", " + nome(impedimento));
      escreve_ini(fixture("impressora_completa.ini"));
      const QByteArray antes = ini();
      mensagens.clear();
      QWidget* w = abre_janela(QString::fromLatin1(c.janela));
      ASSERT_NE(w, nullptr);
      if (c.caixa)
        digita(controle<QLineEdit>(w, QString::fromLatin1(c.caixa)), QStringLiteral("7"));
      {
        Impede impede(impedimento, pasta.file("Bravona.ini"));
        clica(w, QString::fromLatin1(c.botao));
      }
      confereAviso();
      EXPECT_EQ(ini(), antes);
      EXPECT_FALSE(windows::isOpen(QString::fromLatin1(c.janela)));

      mensagens.clear();
      w = abre_janela(QString::fromLatin1(c.janela));
      if (c.caixa)
        digita(controle<QLineEdit>(w, QString::fromLatin1(c.caixa)), QStringLiteral("7"));
      clica(w, QString::fromLatin1(c.botao));
      EXPECT_TRUE(mensagens.messages().empty()) << mensagens.texts().join('|').toStdString();
      if (c.caixa) {
        EXPECT_NE(ini(), antes);
      }
      EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden),
                QStringList{"Bravona.ini"});
    }
  }
}

// The settings file is Windows-1252: a folder with a letter outside it would be saved as "?"
// and stop working at the next start. Letters of Windows-1252 are saved as they are.
TEST_F(GravacaoTest, TheParameterWindowRefusesFoldersTheSettingsFileCannotHold) {
  const struct {
    const char* caso;
    QString pedidos, java;
    QString recusada;  // the folder named in the message; empty: saved
  } casos[] = {
      {"an order folder in Cyrillic", pasta.file("pedidos ж"), pasta.file("jre/bin"),
       pasta.file("pedidos ж")},
      {"a Java folder with a CJK letter", pasta.file("pedidos"), pasta.file("java 包/bin"),
       pasta.file("java 包/bin")},
      {"letters of Windows-1252", pasta.file("pedidos ação €"), pasta.file("jre/bin"), QString()},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    escreve_ini(fixture("impressora_completa.ini"));
    const QByteArray antes = ini();
    mensagens.clear();
    QDir().mkpath(c.pedidos);
    QDir().mkpath(c.java);
    pasta.writeBytes(QDir(pasta.path()).relativeFilePath(c.java) + "/java", "#!/bin/sh\n");
    QFile(c.java + "/java").setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    picker.respostas = {c.pedidos, c.java};
    auto* w = abre<FrmParametroImpressora>("FrmParametroImpressora");
    clica(w, "CMD_GETPATH");
    clica(w, "cmdjava");
    ASSERT_TRUE(mensagens.messages().empty()) << mensagens.texts().join('|').toStdString();
    clica(w, "cmd_grava");
    if (c.recusada.isEmpty()) {
      EXPECT_TRUE(mensagens.messages().empty()) << mensagens.texts().join('|').toStdString();
      EXPECT_TRUE(ini().contains(text::toCp1252("Path=" + c.pedidos)));
      continue;
    }
    ASSERT_EQ(mensagens.messages().size(), 1u);
    EXPECT_EQ(mensagens.messages()[0].text,
              "A pasta " + c.recusada +
                  " tem caracteres que o arquivo Bravona.ini não aceita. Escolha outra pasta.");
    EXPECT_EQ(mensagens.messages()[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(mensagens.messages()[0].title, "ATENÇÃO!!!");
    EXPECT_EQ(ini(), antes);  // nothing written
    EXPECT_TRUE(windows::isOpen("FrmParametroImpressora"));
    clica(w, "cmd_sair");
  }
}

}  // namespace
