#include "pega_url.h"

#include "platform/messages.h"
#include "platform/text.h"

#include <QDebug>
#include <QGuiApplication>
#include <QHash>
#include <QStringDecoder>
#include <QUrl>
#include <QXmlStreamReader>

#include <curl/curl.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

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

const char* const kAgente = "etiquetas/" ETIQUETAS_VERSAO;

// Takes the body as it arrives; a body going past kMaximoResposta stops the transfer there.
// Nothing may be thrown back through curl.
size_t recebe(char* dados, size_t, size_t tamanho, void* destino) {
  auto& corpo = *static_cast<QByteArray*>(destino);
  if (tamanho > static_cast<size_t>(kMaximoResposta - corpo.size())) return 0;
  try {
    corpo.append(dados, static_cast<qsizetype>(tamanho));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return tamanho;
}

// One transfer, start to end, on the calling thread: the body of a whole reply with a success
// status, or the reason there is none.
struct Transferencia {
  std::optional<QByteArray> corpo;
  QString falha;
};

Transferencia transfere(const QByteArray& endereco, std::chrono::milliseconds tempo_limite) {
  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(),
                                                                 curl_easy_cleanup);
  // The request carries no header of the routine's own, not even curl's form type.
  const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> cabecalhos(
      curl_slist_append(nullptr, "Content-Type:"), curl_slist_free_all);
  if (!curl || !cabecalhos) return {std::nullopt, QStringLiteral("sem memória")};
  CURL* c = curl.get();
  QByteArray corpo;
  char erro[CURL_ERROR_SIZE] = {};
  const long ms = static_cast<long>(
      std::clamp<std::chrono::milliseconds::rep>(tempo_limite.count(), 1, LONG_MAX));
  // Proxies come from the environment (http_proxy, https_proxy, no_proxy), as curl takes them.
  const CURLcode opcoes[] = {
      curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erro),
      curl_easy_setopt(c, CURLOPT_URL, endereco.constData()),
      curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https"),
      curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L),
      curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L),
      curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L),
      curl_easy_setopt(c, CURLOPT_POST, 1L),
      curl_easy_setopt(c, CURLOPT_POSTFIELDS, ""),
      curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, 0L),
      curl_easy_setopt(c, CURLOPT_HTTPHEADER, cabecalhos.get()),
      curl_easy_setopt(c, CURLOPT_USERAGENT, kAgente),
      // One deadline for the whole call, body included; no signals for it off the main thread.
      curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, ms),
      curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L),
      curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaximoResposta)),
      curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, recebe),
      curl_easy_setopt(c, CURLOPT_WRITEDATA, &corpo),
  };
  for (const CURLcode opcao : opcoes) {
    if (opcao != CURLE_OK) return {std::nullopt, QString::fromUtf8(curl_easy_strerror(opcao))};
  }
  const CURLcode resultado = curl_easy_perform(c);
  if (resultado != CURLE_OK) {
    return {std::nullopt, QString::fromUtf8(erro[0] != 0 ? erro : curl_easy_strerror(resultado))};
  }
  long estado = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &estado);
  if (estado < 200 || estado > 299)
    return {std::nullopt, QStringLiteral("estado HTTP %1").arg(estado)};
  return {std::move(corpo), {}};
}

// The reply's body (at most kMaximoResposta bytes), or nothing when the request failed, ran
// past its time-out (the whole call's, body included), its body went past kMaximoResposta or
// the service answered with an error status. The reason is written to standard error.
std::optional<QByteArray> envia(const QUrl& url, std::chrono::milliseconds tempo_limite) {
  // Once for the process, before any transfer: curl's global set-up must not run beside one.
  static std::once_flag iniciado;
  static CURLcode inicio = CURLE_OK;
  std::call_once(iniciado, [] { inicio = curl_global_init(CURL_GLOBAL_DEFAULT); });
  const QByteArray endereco = url.toEncoded();
  Transferencia t;
  if (inicio != CURLE_OK) {
    t.falha = QString::fromUtf8(curl_easy_strerror(inicio));
  } else {
    Ampulheta ampulheta;
    // The transfer runs on a thread of its own, and the window's thread waits for its end
    // without running any other work meanwhile, as the original call blocked until the reply
    // was in.
    const auto falhou = [&t](const std::exception& e) {
      t = {std::nullopt, QString::fromLocal8Bit(e.what())};
    };
    try {
      std::thread transferencia([&] {
        try {
          t = transfere(endereco, tempo_limite);
        } catch (const std::exception& e) {
          falhou(e);
        }
      });
      transferencia.join();
    } catch (const std::system_error& e) {
      falhou(e);
    }
  }
  if (!t.corpo) {
    qWarning().noquote() << QStringLiteral("A consulta a %1 não trouxe resposta: %2")
                                .arg(QString::fromLatin1(endereco), t.falha);
  }
  return std::move(t.corpo);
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
