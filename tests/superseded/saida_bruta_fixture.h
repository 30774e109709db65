#pragma once
// What the tests of the older raw printer output share: a main window of plain fields, a
// temporary program folder, recorded messages, and a port of the settings file's section
// "Portas" that is a file of the test's own.

#include "superseded/janela_saida_bruta.h"

#include "platform/messages.h"
#include "tests/support/program_folder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <array>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

struct PrincipalBruta : JanelaSaidaBruta {
  QString codigo = QStringLiteral("5016267");
  QString cor = QStringLiteral("PRETO");
  QString descricao = QStringLiteral("SANDALIA SALTO FINO");
  QString semana = QStringLiteral("23/A");
  std::array<QString, 14> numero{};
  int focada = -1;
  QString cliente;
  QString arquivo;
  QString intensidade;
  QString velocidade;
  QString linguagem = QStringLiteral("Label17");
  QString porta = QStringLiteral("PARALELA");
  QString portaParalela = QStringLiteral("LPT1");
  QString compartilhamento = QStringLiteral("Zebra");
  QString caminhoIni;

  QString txtcodigo() const override { return codigo; }
  QString txtcor() const override { return cor; }
  QString txtdescricao() const override { return descricao; }
  QString txtsemana() const override { return semana; }
  QString txtnumero(int i) const override { return numero.at(static_cast<size_t>(i)); }
  void foca_txtnumero(int i) override { focada = i; }
  QString txtcliente() const override { return cliente; }
  QString txtarquivo() const override { return arquivo; }
  QString cmbintensidade() const override { return intensidade; }
  QString cmbvelocidade() const override { return velocidade; }
  QString lbllinguagem() const override { return linguagem; }
  QString lblporta() const override { return porta; }
  QString LBLPORTAPARELELA() const override { return portaParalela; }
  QString lblcompartilhamento() const override { return compartilhamento; }
  void set_caminho_ini(const QString& caminho) override { caminhoIni = caminho; }
};

class SaidaBrutaTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Names `porta` in section "Portas" as the file `arquivo` of the program folder's "portas".
  QString liga_porta(const QString& porta = QStringLiteral("LPT1"),
                     const QString& arquivo = QStringLiteral("lpt1"));
  // What the port file holds once every copy has ended; empty when nothing came.
  QByteArray recebido(const QString& arquivo = QStringLiteral("lpt1"));
  QByteArray spool() const { return pasta.readBytes(QStringLiteral("epltemp.prn")); }
  QByteArray lote() const { return pasta.readBytes(QStringLiteral("IMPRIMIR.BAT")); }
  QByteArray ini() const { return pasta.readBytes(QStringLiteral("Bravona.ini")); }
  // The lines as the spool file holds them: Windows-1252, CR LF after each.
  static QByteArray bytes(const QStringList& linhas);

  ProgramFolder pasta;
  RecordingMessageService mensagens;
  PrincipalBruta principal;
};
