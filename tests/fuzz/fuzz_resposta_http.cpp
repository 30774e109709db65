// The web lookup's HTTP reply reader, whatever the service sends and however the connection
// cuts it into pieces: the same reply from the same bytes, a body never past its limit, and
// never a crash.

#include "fuzz_support.h"

#include "superseded/http_post.h"

namespace {

constexpr qsizetype kLimite = 256;

struct Leitura {
  bool aceita = true;
  bool feita = false;
  http::Reply resposta;
};

Leitura le(const QList<QByteArray>& pedacos) {
  http::ReplyReader leitor(kLimite);
  Leitura l;
  for (const QByteArray& p : pedacos) {
    if (leitor.done()) break;
    l.aceita = leitor.feed(p);
    if (!l.aceita) break;
  }
  if (l.aceita) l.feita = leitor.closed();
  l.resposta = leitor.reply();
  return l;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Partes partes(data, size);
  const std::uint8_t corte = partes.byte();
  const QByteArray bytes = partes.resto();
  // Whole, then in two pieces, then byte by byte.
  const qsizetype meio = bytes.isEmpty() ? 0 : corte % (bytes.size() + 1);
  QList<QByteArray> unitarios;
  for (char c : bytes) unitarios.append(QByteArray(1, c));
  const Leitura leituras[] = {le({bytes}), le({bytes.left(meio), bytes.mid(meio)}), le(unitarios)};
  for (const Leitura& l : leituras) {
    if (l.resposta.body.size() > kLimite) fuzz::falha("a body past its limit");
    if (l.resposta.cut && l.resposta.body.size() != kLimite) fuzz::falha("cut short of its limit");
    if (l.aceita != leituras[0].aceita || l.feita != leituras[0].feita ||
        (l.feita && (l.resposta.status != leituras[0].resposta.status ||
                     l.resposta.body != leituras[0].resposta.body ||
                     l.resposta.cut != leituras[0].resposta.cut)))
      fuzz::falha("the reply depends on how the bytes came");
  }
  return 0;
}
