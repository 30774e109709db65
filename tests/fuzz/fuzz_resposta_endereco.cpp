// The web address lookup's reply, whatever the service sends: shown as plain text, and the
// fields filled only from a well-formed reply; never a crash, never a hang.

#include "fuzz_support.h"

#include "superseded/pega_url.h"

#include <QLineEdit>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::inicia();
  static QLineEdit* uf = new QLineEdit;
  static QLineEdit* cidade = new QLineEdit;
  static QLineEdit* logradouro = new QLineEdit;
  uf->clear();
  cidade->clear();
  logradouro->clear();
  const QByteArray corpo(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  trata_resposta_endereco(corpo, CamposEndereco{uf, cidade, logradouro});
  // Fields are filled only from a reply that names a positive result.
  if (!uf->text().isEmpty() && !corpo.contains("resultado"))
    fuzz::falha("fields filled from a reply without a result");
  return 0;
}
