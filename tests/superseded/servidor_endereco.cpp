// A small address service for the web lookup's tests, on loopback only, and a proxy beside it:
// it prints its port and the proxy's on a line of their own and answers each request by its
// path. The proxy writes the request line it gets on a line of its own ("proxy: POST
// http://host/path HTTP/1.1") and answers a request for an absolute address as the service
// would answer its path; a tunnel (CONNECT) it refuses, as common proxies do for a port that
// is not TLS. Given pairs of certificate and key files (PEM) as arguments, it also answers
// as the service over TLS on a port of its own for each pair, their ports after the first two
// on that line. It runs until it is stopped.

#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

QByteArray resultados(const char* resultado, const char* quantidade) {
  return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<webservice>\n  <resultado>") +
         resultado + "</resultado>\n  <resultado_txt>ok</resultado_txt>\n  <quantidade>" +
         quantidade +
         "</quantidade>\n"
         "  <endereco><uf>sp</uf><cidade>São Paulo</cidade><tipo_logradouro>Rua</tipo_logradouro>"
         "<logradouro>das Flores</logradouro></endereco>\n"
         "  <endereco><uf>rj</uf><cidade>Niterói</cidade><tipo_logradouro>Avenida</tipo_logradouro>"
         "<logradouro>Central</logradouro></endereco>\n"
         "</webservice>\n";
}

// The head of a reply with a body of `tamanho` bytes: its status line, its header lines and the
// blank line, each ended by CR LF.
QByteArray cabeca_de(const QByteArray& estado, const QByteArray& tipo, qsizetype tamanho) {
  return "HTTP/1.1 " + estado + "\r\nContent-Type: " + tipo +
         "\r\nContent-Length: " + QByteArray::number(tamanho) + "\r\nConnection: close\r\n\r\n";
}

void responde(QTcpSocket* s, const QByteArray& estado, const QByteArray& tipo,
              const QByteArray& corpo) {
  s->write(cabeca_de(estado, tipo, corpo.size()) + corpo);
  s->disconnectFromHost();
}

// The good reply, padded by a comment after its root element so that its head and body come to
// `total` bytes together. An HTTP client hands the head to its header callback line by line as
// it came (the status line, each header line and the blank line, with their CR LF), so the
// lookup counts exactly these bytes.
void responde_com_total(QTcpSocket* s, qsizetype total) {
  const QByteArray xml = resultados("1", "3");
  const QByteArray tipo = "text/xml";
  const QByteArray abre = "<!--";
  const QByteArray fecha = "-->\n";
  // The length's digits are part of the head: a few rounds settle it.
  qsizetype corpo = total - cabeca_de("200 OK", tipo, 0).size();
  for (int i = 0; i < 3; ++i) corpo = total - cabeca_de("200 OK", tipo, corpo).size();
  const qsizetype enchimento = corpo - xml.size() - abre.size() - fecha.size();
  if (enchimento < 0 || cabeca_de("200 OK", tipo, corpo).size() + corpo != total) {
    responde(s, "500 Internal Server Error", "text/plain", "no reply of that size");
    return;
  }
  responde(s, "200 OK", tipo, xml + abre + QByteArray(enchimento, 'a') + fecha);
}

// Writes what `proximo` gives after `cabeca`, as fast as the client takes it, until it gives
// nothing.
void escoa(QTcpSocket* s, const QByteArray& cabeca, std::function<QByteArray()> proximo) {
  s->write(cabeca);
  auto completa = [s, proximo] {
    // As fast as the connection takes it, 64 MiB queued ahead.
    while (s->bytesToWrite() < 64 * 1024 * 1024) {
      const QByteArray dados = proximo();
      if (dados.isEmpty()) return;
      s->write(dados);
    }
  };
  QObject::connect(s, &QTcpSocket::bytesWritten, s, completa);
  completa();
}

// A body of `total` bytes (endless when negative), chunked or with its length.
void despeja(QTcpSocket* s, qint64 total, bool emPedacos) {
  auto enviado = std::make_shared<qint64>(0);
  const QByteArray pedaco(1024, 'a');
  escoa(s,
        "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n" +
            (emPedacos ? QByteArray("Transfer-Encoding: chunked\r\n")
                       : "Content-Length: " + QByteArray::number(total) + "\r\n") +
            "\r\n",
        [total, emPedacos, enviado, pedaco] {
          if (total >= 0 && *enviado >= total) return QByteArray();
          const QByteArray dados = total < 0 ? pedaco : pedaco.left(total - *enviado);
          *enviado += dados.size();
          return emPedacos ? QByteArray::number(dados.size(), 16) + "\r\n" + dados + "\r\n" : dados;
        });
}

// The good reply in one chunk, its last chunk, and then a trailer section that never ends: one
// 1000-byte trailer line after another.
void trailer_sem_fim(QTcpSocket* s) {
  const QByteArray corpo = resultados("1", "3");
  const QByteArray linha = "X-T: " + QByteArray(1000, 't') + "\r\n";
  escoa(s,
        "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nTrailer: X-T\r\n"
        "Transfer-Encoding: chunked\r\n\r\n" +
            QByteArray::number(corpo.size(), 16) + "\r\n" + corpo + "\r\n0\r\n",
        [linha] { return linha; });
}

// A body that never ends, one byte every 100 ms.
void goteja(QTcpSocket* s) {
  s->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nTransfer-Encoding: chunked\r\n\r\n");
  auto* relogio = new QTimer(s);
  QObject::connect(relogio, &QTimer::timeout, s, [s] { s->write("1\r\na\r\n"); });
  relogio->start(100);
}

// The good reply with its head written in `fim` line ends, after `antes` (an interim reply).
void responde_cru(QTcpSocket* s, const QByteArray& antes, const QByteArray& fim) {
  const QByteArray corpo = resultados("1", "3");
  s->write(antes + "HTTP/1.1 200 OK" + fim + "Content-Type: text/xml" + fim + "Content-Length: " +
           QByteArray::number(corpo.size()) + fim + "Connection: close" + fim + fim + corpo);
  s->disconnectFromHost();
}

void atende(QTcpSocket* s, const QByteArray& pedido) {
  const QList<QByteArray> linha = pedido.left(pedido.indexOf("\r\n")).split(' ');
  const QByteArray metodo = linha.value(0);
  const QByteArray caminho = linha.value(1);
  const QByteArray xml = "text/xml; charset=UTF-8";
  // The lookup posts with an empty body.
  if (metodo != "POST" || !pedido.toLower().contains("content-length: 0")) {
    responde(s, "405 Method Not Allowed", "text/plain", "POST without a body only");
  } else if (caminho == "/bom?cep=01001000") {
    responde(s, "200 OK", xml, resultados("1", "3"));
  } else if (caminho == "/nao-encontrado") {
    responde(s, "200 OK", xml,
             "<?xml version=\"1.0\"?><webservice><resultado>0</resultado>"
             "<quantidade>0</quantidade></webservice>");
  } else if (caminho == "/quantidade-zero") {
    responde(s, "200 OK", xml, resultados("1", "0"));
  } else if (caminho == "/sem-cidade") {
    responde(s, "200 OK", xml,
             resultados("1", "1")
                 .replace("<cidade>São Paulo</cidade>", "")
                 .replace("<cidade>Niterói</cidade>", ""));
  } else if (caminho == "/sem-resultado") {
    responde(s, "200 OK", xml, "<webservice><quantidade>1</quantidade></webservice>");
  } else if (caminho == "/resultado-texto") {
    responde(s, "200 OK", xml, resultados("sim", "1"));
  } else if (caminho == "/nao-xml") {
    responde(s, "200 OK", "text/html", "<html><b>isto não é xml</html>");
  } else if (caminho == "/erro") {
    responde(s, "500 Internal Server Error", xml, resultados("1", "1"));
  } else if (caminho == "/latin1") {
    QByteArray corpo = resultados("1", "1").replace("UTF-8", "ISO-8859-1");
    corpo = QString::fromUtf8(corpo).toLatin1();
    responde(s, "200 OK", "text/xml", corpo);
  } else if (caminho == "/grande") {
    responde(s, "200 OK", xml, "<webservice>" + QByteArray(2 * 1024 * 1024, 'a') + "</webservice>");
  } else if (caminho.startsWith("/total?bytes=")) {
    responde_com_total(s, caminho.mid(qstrlen("/total?bytes=")).toLongLong());
  } else if (caminho == "/sem-fim") {
    despeja(s, -1, true);
  } else if (caminho == "/trailer-sem-fim") {
    trailer_sem_fim(s);
  } else if (caminho == "/vazio") {
    responde(s, "200 OK", xml, {});
  } else if (caminho == "/em-branco") {
    responde(s, "200 OK", xml, " \r\n\t\n");
  } else if (caminho == "/50mb") {
    despeja(s, 50 * 1024 * 1024, false);
  } else if (caminho == "/gotejando") {
    goteja(s);
  } else if (caminho == "/lf") {
    responde_cru(s, {}, "\n");
  } else if (caminho == "/continua") {
    responde_cru(s, "HTTP/1.1 100 Continue\r\n\r\n", "\r\n");
  } else if (caminho == "/redireciona") {
    s->write(
        "HTTP/1.1 307 Temporary Redirect\r\nLocation: /bom?cep=01001000\r\nContent-Length: "
        "0\r\n\r\n");
    s->disconnectFromHost();
  } else if (caminho == "/curto") {
    // The connection closes 100 bytes before the length the head gave.
    const QByteArray corpo = resultados("1", "3");
    s->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " +
             QByteArray::number(corpo.size() + 100) + "\r\n\r\n" + corpo);
    s->disconnectFromHost();
  } else if (caminho == "/mudo") {
    // Never answers; the connection stays open.
  } else {
    responde(s, "404 Not Found", "text/plain", "no such path");
  }
}

// A request through the proxy: its line written out, and an absolute address answered by its
// path.
void atende_proxy(QTcpSocket* s, const QByteArray& cabecalho) {
  QByteArray pedido = cabecalho;
  const qsizetype fim_linha = pedido.indexOf("\r\n");
  const QByteArray linha = pedido.left(fim_linha);
  std::printf("proxy: %s\n", linha.constData());
  std::fflush(stdout);
  const QList<QByteArray> partes = linha.split(' ');
  const QByteArray alvo = partes.value(1);
  if (partes.size() != 3 || !alvo.startsWith("http://")) {
    responde(s, "405 Method Not Allowed", "text/plain", "no tunnels to this port");
    return;
  }
  const qsizetype caminho = alvo.indexOf('/', 7);
  pedido.replace(
      0, fim_linha,
      partes[0] + ' ' + (caminho < 0 ? QByteArray("/") : alvo.mid(caminho)) + ' ' + partes[2]);
  atende(s, pedido);
}

// Answers each request on `servidor` with `atende` once its head is in (over TLS, a connection
// is pending once its handshake is done).
void serve(QTcpServer& servidor, void (*atende)(QTcpSocket*, const QByteArray&)) {
  QObject::connect(&servidor, &QTcpServer::pendingConnectionAvailable, [&servidor, atende] {
    while (QTcpSocket* s = servidor.nextPendingConnection()) {
      auto* pedido = new QByteArray;
      QObject::connect(s, &QTcpSocket::readyRead, s, [s, pedido, atende] {
        const bool completo = pedido->contains("\r\n\r\n");
        *pedido += s->readAll();
        if (!completo && pedido->contains("\r\n\r\n")) atende(s, *pedido);
      });
      QObject::connect(s, &QTcpSocket::disconnected, s, [s, pedido] {
        delete pedido;
        s->deleteLater();
      });
    }
  });
}

// A TLS server with the certificate and key of two PEM files, or nothing when they do not load.
std::unique_ptr<QSslServer> servidor_tls(const QString& certificado, const QString& chave) {
  QFile arquivo_chave(chave);
  if (!arquivo_chave.open(QIODevice::ReadOnly)) return nullptr;
  const QList<QSslCertificate> cadeia = QSslCertificate::fromPath(certificado);
  const QSslKey k(&arquivo_chave, QSsl::Ec);
  if (cadeia.isEmpty() || k.isNull()) return nullptr;
  QSslConfiguration configuracao = QSslConfiguration::defaultConfiguration();
  configuracao.setLocalCertificateChain(cadeia);
  configuracao.setPrivateKey(k);
  auto servidor = std::make_unique<QSslServer>();
  servidor->setSslConfiguration(configuracao);
  if (!servidor->listen(QHostAddress::LocalHost, 0)) return nullptr;
  return servidor;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTcpServer servidor;
  QTcpServer proxy;
  if (!servidor.listen(QHostAddress::LocalHost, 0) || !proxy.listen(QHostAddress::LocalHost, 0))
    return 1;
  serve(servidor, atende);
  serve(proxy, atende_proxy);
  std::vector<std::unique_ptr<QSslServer>> tls;
  const QStringList args = app.arguments();
  for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
    tls.push_back(servidor_tls(args[i], args[i + 1]));
    if (!tls.back()) return 1;
    serve(*tls.back(), atende);
  }
  std::printf("%u %u", servidor.serverPort(), proxy.serverPort());
  for (const auto& t : tls) std::printf(" %u", t->serverPort());
  std::printf("\n");
  std::fflush(stdout);
  return app.exec();
}
