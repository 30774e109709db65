// The QR request: whatever pack codes an order file holds and wherever the program folder
// is, the request is well-formed XML, names its destination as the program's own tmp
// folder, and names pictures only inside it.

#include "fuzz_support.h"

#include "pack_tag/requisicao_qrcode.h"
#include "platform/files.h"
#include "platform/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString base = fuzz::inicia();
  fuzz::Partes partes(data, size);
  // A program folder whose name the fuzzer chooses (one level below the real one).
  QString nome = QString::fromUtf8(partes.proxima());
  nome.remove(u'/');
  nome.remove(QChar(0));
  if (nome.isEmpty() || nome == u"." || nome == u".." || nome.toUtf8().size() > 200)
    nome = QStringLiteral("pasta");
  const QString pasta = base + u'/' + nome;
  QDir().mkpath(pasta + QStringLiteral("/tmp"));
  files::setProgramFolder(pasta);

  const QStringList codigos = text::splitLines(text::fromCp1252(partes.resto()));
  const bool gravou = grava_requisicao(codigos);
  files::setProgramFolder(base);
  if (!gravou) {
    QDir(pasta).removeRecursively();
    return 0;
  }
  QFile f(pasta + QStringLiteral("/tmp/qr.xml"));
  if (!f.open(QIODevice::ReadOnly)) fuzz::falha("no request written");
  const QString xml = text::fromCp1252(f.readAll());
  QDir(pasta).removeRecursively();

  QXmlStreamReader leitor(xml);
  QStringList destinos, nomes;
  while (!leitor.atEnd()) {
    leitor.readNext();
    if (!leitor.isStartElement()) continue;
    const QString elemento = leitor.name().toString();
    if (elemento.compare(u"destino", Qt::CaseInsensitive) == 0)
      destinos << leitor.readElementText();
    else if (elemento.compare(u"codigo", Qt::CaseInsensitive) == 0)
      nomes << leitor.readElementText();
  }
  // A folder whose name holds a control character XML cannot carry cannot be named: the QR
  // program then refuses the request and no carton prints, which is what must happen.
  const bool nome_impossivel = std::any_of(nome.begin(), nome.end(), [](QChar c) {
    return (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') ||
           c.unicode() == 0xFFFE || c.unicode() == 0xFFFF;
  });
  if (nome_impossivel) return 0;
  if (leitor.hasError()) fuzz::falha("ill-formed request", leitor.errorString() + "\n" + xml);
  for (const QString& d : destinos) {
    // The destination, backslashes undoubled, is the program's own tmp folder.
    QString limpo = d;
    limpo.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    if (QDir::cleanPath(limpo) != QDir::cleanPath(pasta + QStringLiteral("/tmp")))
      fuzz::falha("the destination is not tmp", d);
  }
  for (const QString& n : nomes) {
    if (n.isEmpty()) continue;
    if (n.contains(u'/') || n.contains(u'\\') || n == u"." || n == u"..")
      fuzz::falha("a picture outside tmp", n);
    if ((n + QStringLiteral(".jpg")).toUtf8().size() > 255)
      fuzz::falha("a picture name too long", n);
  }
  return 0;
}
