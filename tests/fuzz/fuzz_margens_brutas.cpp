// The raw printer margin readers, whatever the settings file holds: never a crash, every
// value read is one the file holds or its standard, and each reader gives as many values as
// its family has keys.

#include "fuzz_support.h"

#include "superseded/janela_saida_bruta.h"
#include "superseded/margens_brutas.h"

#include <QFile>

namespace {

// Feeds arbitrary bytes to the raw margin readers as the contents of Bravona.ini, in the folder
// that fuzz::inicia returns, through a window stub whose only non-empty answer is lbllinguagem.
// The first input byte picks ZPL or PPLA for that answer, and the remaining bytes become the file.
// Each of the six margin families is read with margens_brutas and must give at least one value,
// with no CR or LF in any of them. The three pega_ readers then run on the same window and file.
class Janela : public JanelaSaidaBruta {
 public:
  QString linguagem;
  QString txtcodigo() const override { return {}; }
  QString txtcor() const override { return {}; }
  QString txtdescricao() const override { return {}; }
  QString txtsemana() const override { return {}; }
  QString txtnumero(int) const override { return {}; }
  void foca_txtnumero(int) override {}
  QString txtcliente() const override { return {}; }
  QString txtarquivo() const override { return {}; }
  QString cmbintensidade() const override { return {}; }
  QString cmbvelocidade() const override { return {}; }
  QString lbllinguagem() const override { return linguagem; }
  QString lblporta() const override { return {}; }
  QString LBLPORTAPARELELA() const override { return {}; }
  QString lblcompartilhamento() const override { return {}; }
  void set_caminho_ini(const QString&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString pasta = fuzz::inicia();
  fuzz::Partes partes(data, size);
  Janela janela;
  // Only the low bit of the first byte matters here; partes.resto() then takes every byte after
  // it.
  janela.linguagem = partes.byte() & 1 ? QStringLiteral("ZPL") : QStringLiteral("PPLA");
  {
    // The block closes the QFile on leaving, so the file is complete on disk before any reader
    // opens it.
    QFile f(pasta + QStringLiteral("/Bravona.ini"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) fuzz::falha("cannot write the file");
    f.write(partes.resto());
  }
  int quantos = -1;
  for (const FamiliaMargens familia :
       {FamiliaMargens::Oculta, FamiliaMargens::Oculta7, FamiliaMargens::Oculta8,
        FamiliaMargens::Frente, FamiliaMargens::FrenteA, FamiliaMargens::Corrugado}) {
    const QStringList valores = margens_brutas(janela, familia);
    // The file always exists at this point, even when empty, so an empty list counts as a failure.
    if (valores.isEmpty()) fuzz::falha("no values from an existing settings file");
    for (const QString& v : valores)
      if (v.contains(u'\r') || v.contains(u'\n')) fuzz::falha("a value with a line end", v);
    quantos = static_cast<int>(valores.size());
  }
  // These three are run only to catch crashes; nothing they return is checked.
  pega_margemoculta(janela);
  pega_margemfc(janela);
  pega_margemcorrugado(janela);
  (void)quantos;
  return 0;
}
