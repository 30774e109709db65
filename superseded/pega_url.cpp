#include "pega_url.h"

#include "platform/messages.h"
#include "platform/text.h"

#include <QDebug>
#include <QFile>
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

// What came in so far. The head (trailers included, which curl hands over as header lines
// after the body) and the body count together towards kMaximoResposta: curl keeps every header
// line it was given until the transfer ends, so a head that never ends would hold as much
// memory as a body that never ends. One sum is the simplest bound that holds whatever the
// service splits between them, and a real reply's head is a few hundred bytes.
struct Recepcao {
  QByteArray corpo;
  qsizetype cabecalho = 0;
  bool passou = false;  // the reply went past kMaximoResposta

  bool cabe(size_t tamanho) {
    if (tamanho <= static_cast<size_t>(kMaximoResposta - cabecalho - corpo.size())) return true;
    passou = true;
    return false;
  }
};

// Takes the body as it arrives; a reply going past kMaximoResposta stops the transfer there.
// Nothing may be thrown back through curl.
size_t recebe(char* dados, size_t, size_t tamanho, void* destino) {
  auto& recepcao = *static_cast<Recepcao*>(destino);
  if (!recepcao.cabe(tamanho)) return 0;
  try {
    recepcao.corpo.append(dados, static_cast<qsizetype>(tamanho));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return tamanho;
}

// Counts each header and trailer line; curl keeps them, we only count them.
size_t recebe_cabecalho(char*, size_t, size_t tamanho, void* destino) {
  auto& recepcao = *static_cast<Recepcao*>(destino);
  if (!recepcao.cabe(tamanho)) return 0;
  recepcao.cabecalho += static_cast<qsizetype>(tamanho);
  return tamanho;
}

// One transfer, start to end, on the calling thread: the body of a whole reply with a success
// status, or the reason there is none.
struct Transferencia {
  std::optional<QByteArray> corpo;
  QString falha;
};

// Why a transfer ended without a reply, in words that carry nothing of the address or of the
// proxy: curl's own error text may quote a proxy variable whole, password and all, so only
// the fixed text of its code is taken.
QString motivo(CURLcode resultado, const Recepcao& recepcao, std::chrono::milliseconds prazo) {
  if (recepcao.passou) return QStringLiteral("a resposta passou de %1 bytes").arg(kMaximoResposta);
  if (resultado == CURLE_OPERATION_TIMEDOUT)
    return QStringLiteral("nenhuma resposta inteira em %1 ms").arg(prazo.count());
  return QString::fromUtf8(curl_easy_strerror(resultado));
}

Transferencia transfere(const QByteArray& endereco, std::chrono::milliseconds tempo_limite,
                        const QByteArray& autoridades) {
  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(),
                                                                 curl_easy_cleanup);
  // The request carries no header of the routine's own, not even curl's form type.
  const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> cabecalhos(
      curl_slist_append(nullptr, "Content-Type:"), curl_slist_free_all);
  if (!curl || !cabecalhos) return {std::nullopt, QStringLiteral("sem memória")};
  CURL* c = curl.get();
  Recepcao recepcao;
  const long ms = static_cast<long>(
      std::clamp<std::chrono::milliseconds::rep>(tempo_limite.count(), 1, LONG_MAX));
  // Proxies come from the environment (http_proxy, https_proxy, no_proxy), as curl takes them.
  const CURLcode opcoes[] = {
      curl_easy_setopt(c, CURLOPT_URL, endereco.constData()),
      curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https"),
      curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L),
      curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L),
      curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L),
      // A test's own authorities, when it gave some, in place of the system's bundle and folder.
      autoridades.isEmpty() ? CURLE_OK
                            : curl_easy_setopt(c, CURLOPT_CAINFO, autoridades.constData()),
      autoridades.isEmpty() ? CURLE_OK
                            : curl_easy_setopt(c, CURLOPT_CAPATH, static_cast<char*>(nullptr)),
      curl_easy_setopt(c, CURLOPT_POST, 1L),
      curl_easy_setopt(c, CURLOPT_POSTFIELDS, ""),
      curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, 0L),
      curl_easy_setopt(c, CURLOPT_HTTPHEADER, cabecalhos.get()),
      curl_easy_setopt(c, CURLOPT_USERAGENT, kAgente),
      // One deadline for the whole call, body included; no signals for it off the main thread.
      curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, ms),
      curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L),
      // The deadline covers the name too: without this, curl waits at the end of the call for
      // its resolver thread, which a name server that never answers holds for the resolver's
      // own time-outs (minutes, with some resolv.conf options). The thread is left to end by
      // itself.
      curl_easy_setopt(c, CURLOPT_QUICK_EXIT, 1L),
      curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaximoResposta)),
      curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, recebe),
      curl_easy_setopt(c, CURLOPT_WRITEDATA, &recepcao),
      curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, recebe_cabecalho),
      curl_easy_setopt(c, CURLOPT_HEADERDATA, &recepcao),
  };
  for (const CURLcode opcao : opcoes) {
    if (opcao != CURLE_OK) return {std::nullopt, QString::fromUtf8(curl_easy_strerror(opcao))};
  }
  const CURLcode resultado = curl_easy_perform(c);
  if (resultado != CURLE_OK) return {std::nullopt, motivo(resultado, recepcao, tempo_limite)};
  long estado = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &estado);
  if (estado < 200 || estado > 299)
    return {std::nullopt, QStringLiteral("estado HTTP %1").arg(estado)};
  return {std::move(recepcao.corpo), {}};
}

// The certificate authorities that tests put in place of the system's; empty otherwise.
std::mutex autoridades_mutex;
QByteArray autoridades_de_teste;

// The reply's body, or nothing when the request failed, ran past its time-out (the whole
// call's, name and body included), the reply went past kMaximoResposta (head and body together)
// or the service answered with an error status. The reason is written to standard error.
std::optional<QByteArray> envia(const QUrl& url, std::chrono::milliseconds tempo_limite) {
  // Once for the process, before any transfer: curl's global set-up must not run beside one.
  static std::once_flag iniciado;
  static CURLcode inicio = CURLE_OK;
  std::call_once(iniciado, [] { inicio = curl_global_init(CURL_GLOBAL_DEFAULT); });
  const QByteArray endereco = url.toEncoded();
  const QByteArray autoridades = [] {
    const std::lock_guard trava(autoridades_mutex);
    return autoridades_de_teste;
  }();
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
          t = transfere(endereco, tempo_limite, autoridades);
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
    // The address without its user and password, which are nobody's to read on a terminal.
    qWarning().noquote() << QStringLiteral("A consulta a %1 não trouxe resposta: %2")
                                .arg(QString::fromLatin1(
                                         url.adjusted(QUrl::RemoveUserInfo).toEncoded()),
                                     t.falha);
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

void usa_autoridades_de_teste(const QString& arquivo_pem) {
  const std::lock_guard trava(autoridades_mutex);
  autoridades_de_teste = QFile::encodeName(arquivo_pem);
}

void trata_resposta_endereco(const QByteArray& corpo, const CamposEndereco& campos) {
  // An empty reply (or one of blanks only) is no answer: nothing to show before saying so.
  if (corpo.trimmed().isEmpty()) {
    nao_localizado();
    return;
  }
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
