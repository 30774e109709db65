#include "requisicao_qrcode.h"

#include "platform/files.h"
#include "platform/text.h"

QString pasta_tmp() { return files::join(files::programFolder(), kPastaTmp); }

QString destino_requisicao() {
  QString destino = pasta_tmp() + u'/';
  return destino.replace(u'\\', QStringLiteral("\\\\"));
}

QString texto_xml(const QString& texto) {
  QString escrito;
  escrito.reserve(texto.size());
  for (const char32_t c : texto.toUcs4()) {
    if (c == U'&') {
      escrito += QStringLiteral("&amp;");
    } else if (c == U'<') {
      escrito += QStringLiteral("&lt;");
    } else if (c == U'>') {
      escrito += QStringLiteral("&gt;");  // "]]>" is not allowed in text
    } else if (c == U'\t' || c == U'\n' || c == U'\r') {
      // The parser would fold a line end written as it is into "\n", naming another folder.
      escrito += QStringLiteral("&#%1;").arg(static_cast<quint32>(c));
    } else {
      const QString letra = QString::fromUcs4(&c, 1);
      // What Windows-1252 cannot write goes as a character reference, which the parser
      // turns back into the letter itself.
      if (text::fromCp1252(text::toCp1252(letra)) == letra) {
        escrito += letra;
      } else {
        escrito += QStringLiteral("&#%1;").arg(static_cast<quint32>(c));
      }
    }
  }
  return escrito;
}

bool codigo_tem_imagem(const QString& codigo) {
  if (text::isBlank(codigo) || codigo == u"." || codigo == u"..") return false;
  // The picture's name must fit a file name of this system.
  if (codigo.size() > kMaximoBytesNome ||
      (codigo + kExtensaoImagem).toUtf8().size() > kMaximoBytesNome)
    return false;
  for (const QChar c : codigo) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
    if (QStringLiteral("/\\<>&").contains(c)) return false;
  }
  return text::fromCp1252(text::toCp1252(codigo)) == codigo;
}

QString imagem_qrcode(const QString& codigo) {
  if (!codigo_tem_imagem(codigo)) return {};
  return files::join(pasta_tmp(), codigo + kExtensaoImagem);
}

QStringList linhas_requisicao(const QStringList& codigos) {
  const QString destino = texto_xml(destino_requisicao());
  QStringList linhas{QStringLiteral("<qrcode>")};
  for (const QString& codigo : codigos) {
    if (!codigo.isEmpty() && !codigo_tem_imagem(codigo)) continue;
    linhas << QStringLiteral("<pack>")
           << QStringLiteral("   <codigo>") + codigo + QStringLiteral("</codigo>")
           << QStringLiteral("   <destino>") + destino + QStringLiteral("</destino>")
           << QStringLiteral("</pack>");
  }
  linhas << QStringLiteral("</qrcode>");
  return linhas;
}

void apaga_imagens_qrcode() {
  const QString pasta = pasta_tmp();
  for (const QString& nome : files::listFilesContaining(pasta, QString(), QStringLiteral(".jpg"))) {
    files::removeFile(files::join(pasta, nome));
  }
}

bool grava_requisicao(const QStringList& codigos) {
  const QString pasta = pasta_tmp();
  // Start-up makes tmp; should it have gone since, the request still gets written.
  if (!files::folderExists(pasta)) files::makeFolder(pasta);
  const QString antiga = files::findNoCase(pasta, kArquivoRequisicao);
  if (!antiga.isEmpty()) files::removeFile(antiga);
  return files::writeLines(files::join(pasta, kArquivoRequisicao), linhas_requisicao(codigos));
}
