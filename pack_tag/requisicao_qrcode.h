#pragma once
// The QR request "qr.xml" and the QR pictures "<code>.jpg", both in the folder "tmp" of the
// program folder. The outside QR program reads the one and writes the others.

#include <QString>
#include <QStringList>

inline const QString kPastaTmp = QStringLiteral("tmp");
inline const QString kArquivoRequisicao = QStringLiteral("qr.xml");
inline const QString kExtensaoImagem = QStringLiteral(".jpg");
// The longest file name the system takes, in bytes of its (UTF-8) names.
inline constexpr int kMaximoBytesNome = 255;

// The folder "tmp" of the program folder.
QString pasta_tmp();

// The destination every request names: the tmp folder with a final separator, every
// backslash doubled, everything else as it stands.
QString destino_requisicao();

// A text as the content of an XML element of the request: "&", "<" and ">" escaped, and a
// letter Windows-1252 cannot write as a character reference.
QString texto_xml(const QString& texto);

// A pack code comes from the order file. It names a picture only when it can be a plain
// file name inside tmp and a line of the request at once: not blank, no path separator,
// not "." or "..", nothing that would change the request's markup ("<", ">", "&"), no
// control character, nothing Windows-1252 cannot write, and no more than a file name takes
// once ".jpg" is added (255 bytes).
bool codigo_tem_imagem(const QString& codigo);

// The picture of a pack code in tmp; empty when the code cannot name one.
QString imagem_qrcode(const QString& codigo);

// The request's lines for these codes, in order. A blank code is written as an empty
// element; a code that cannot name a picture is left out, so it can neither break the
// request nor steer the pictures out of tmp. The destination is written as XML text, so
// any program folder reads back as itself.
QStringList linhas_requisicao(const QStringList& codigos);

// Deletes every "*.jpg" of tmp; a file that cannot be deleted stays.
void apaga_imagens_qrcode();

// Replaces tmp/qr.xml by the request for these codes (Windows-1252, CR LF).
bool grava_requisicao(const QStringList& codigos);
