#include "pega_url.h"

#include "http_post.h"

#include "platform/messages.h"
#include "platform/text.h"

#include <QGuiApplication>
#include <QHash>
#include <QStringDecoder>
#include <QUrl>
#include <QXmlStreamReader>

#include <optional>

namespace {

const QStringList kNos = {
    QStringLiteral("resultado"), QStringLiteral("quantidade"),      QStringLiteral("uf"),
    QStringLiteral("cidade"),    QStringLiteral("tipo_logradouro"), QStringLiteral("logradouro")};

void nao_localizado() {
  msgBox(QStringLiteral("Esta informação não foi localizada"), MsgButtons::Ok,
         MsgIcon::Information);
}

// The hourglass from the request until the reply is in.
class Ampulheta {
 public:
  Ampulheta() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Ampulheta() { QGuiApplication::restoreOverrideCursor(); }
  Ampulheta(const Ampulheta&) = delete;
  Ampulheta& operator=(const Ampulheta&) = delete;
};

// The reply's body (at most kMaximoResposta bytes), or nothing when the request failed, ran
// past its time-out (the whole call's, body included) or the service answered with an error
// status. A longer body is cut at kMaximoResposta and the connection dropped.
std::optional<QByteArray> envia(const QUrl& url, std::chrono::milliseconds tempo_limite) {
  Ampulheta ampulheta;
  auto resposta = http::post(url, QDeadlineTimer(tempo_limite), kMaximoResposta);
  if (!resposta || resposta->status < 200 || resposta->status > 299) return std::nullopt;
  return std::move(resposta->body);
}

// The text of the first element of each wanted name, anywhere in the document; nothing when
// the reply is not well-formed XML.
std::optional<QHash<QString, QString>> le_nos(const QByteArray& corpo) {
  QHash<QString, QString> textos;
  QXmlStreamReader leitor(corpo);
  while (!leitor.atEnd()) {
    if (leitor.readNext() != QXmlStreamReader::StartElement) continue;
    const QString nome = leitor.name().toString();
    if (!kNos.contains(nome) || textos.contains(nome)) continue;
    textos.insert(nome, leitor.readElementText(QXmlStreamReader::IncludeChildElements).trimmed());
  }
  if (leitor.hasError()) return std::nullopt;
  return textos;
}

// The reply as text, in the encoding its XML declaration names (UTF-8 otherwise).
QString texto_da_resposta(const QByteArray& corpo) {
  QXmlStreamReader leitor(corpo);
  while (!leitor.atEnd() && leitor.readNext() != QXmlStreamReader::StartDocument) {
  }
  QStringDecoder decodificador(leitor.documentEncoding().toString().toLatin1().constData());
  if (!decodificador.isValid()) decodificador = QStringDecoder(QStringDecoder::Utf8);
  return decodificador.decode(corpo);
}

}  // namespace

void pega_URL(const QString& M_URL, const CamposEndereco& campos,
              std::chrono::milliseconds tempo_limite) {
  const QUrl url(M_URL, QUrl::StrictMode);
  const QString esquema = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty() || (esquema != u"http" && esquema != u"https")) {
    nao_localizado();
    return;
  }
  const auto corpo = envia(url, tempo_limite);
  if (!corpo) {
    nao_localizado();
    return;
  }
  trata_resposta_endereco(*corpo, campos);
}

void trata_resposta_endereco(const QByteArray& corpo, const CamposEndereco& campos) {
  msgBox(texto_da_resposta(corpo));

  const auto nos = le_nos(corpo);
  const auto resultado =
      nos ? text::parseInt16(nos->value(QStringLiteral("resultado"))) : std::nullopt;
  if (!resultado || *resultado <= 0) {
    nao_localizado();
    return;
  }
  const auto quantidade = text::parseInt16(nos->value(QStringLiteral("quantidade")));
  if (!quantidade) {
    nao_localizado();
    return;
  }
  if (*quantidade >= 1) {
    for (const QString& no : kNos) {
      if (!nos->contains(no)) {
        nao_localizado();
        return;
      }
    }
    campos.uf->setText(text::upper(nos->value(QStringLiteral("uf"))));
    campos.cidade->setText(text::upper(nos->value(QStringLiteral("cidade"))));
    campos.logradouro->setText(text::upper(nos->value(QStringLiteral("tipo_logradouro"))) + u' ' +
                               text::upper(nos->value(QStringLiteral("logradouro"))));
  }
  campos.logradouro->setFocus();
}
