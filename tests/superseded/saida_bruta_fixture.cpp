/*
 * Sets up and cleans up the raw-output tests and gives them helpers. SetUp sends messages to the
 * recorder. TearDown waits for copies to end and restores the stall time-out before unhooking the
 * recorder. liga_porta maps a port name to a file, which recebido reads once copies finish.
 */
#include "saida_bruta_fixture.h"

#include "platform/batch_runner.h"
#include "platform/profile.h"
#include "platform/text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

void SaidaBrutaTest::SetUp() { setMessageService(&mensagens); }

void SaidaBrutaTest::TearDown() {
  EXPECT_TRUE(batch::waitForIdle());
  batch::setStallTimeout(batch::kStallTimeout);
  // Delivers messages from copies that ended during the wait while the recorder is still the
  // message service.
  QCoreApplication::processEvents();
  setMessageService(nullptr);
}

QString SaidaBrutaTest::liga_porta(const QString& porta, const QString& arquivo) {
  QDir(pasta.path()).mkpath(QStringLiteral("portas"));
  const QString caminho = pasta.file(QStringLiteral("portas/") + arquivo);
  profile::writeString(QStringLiteral("Portas"), porta, caminho, pasta.file("Bravona.ini"));
  return caminho;
}

QByteArray SaidaBrutaTest::recebido(const QString& arquivo) {
  EXPECT_TRUE(batch::waitForIdle());
  QCoreApplication::processEvents();  // messages of failed copies
  return pasta.readBytes(QStringLiteral("portas/") + arquivo);
}

QByteArray SaidaBrutaTest::bytes(const QStringList& linhas) {
  QByteArray b;
  // Every line gets CR LF, the last included, so {"^XA","^XZ"} gives "^XA\r\n^XZ\r\n".
  for (const QString& l : linhas) b += text::toCp1252(l) + "\r\n";
  return b;
}
