// The carton label's text helpers: the campaign text split in two lines, the volume texts
// and the pack-code lookup never lose or invent text, whatever the order file held.

#include "fuzz_support.h"

#include "app/pedido.h"
#include "pack_tag/separa_string.h"
#include "pack_tag/volume_pack.h"
#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Partes partes(data, size);
  const QString linha = text::fromCp1252(partes.proxima());
  const QString lblmax = text::fromCp1252(partes.proxima());
  const QString master = text::fromCp1252(partes.proxima());
  const int volume = partes.byte() | (partes.byte() << 8);
  const QStringList eanpack = text::splitLines(text::fromCp1252(partes.resto()));

  // The two lines hold every word of the text, none lost or added.
  const DuasLinhas duas = divide_em_duas_linhas(linha);
  QStringList palavras = linha.split(u' ', Qt::SkipEmptyParts);
  QStringList juntas = (duas.linha1 + u' ' + duas.linha2).split(u' ', Qt::SkipEmptyParts);
  palavras.sort();
  juntas.sort();
  if (palavras != juntas) fuzz::falha("the campaign text lost a word", linha);
  if (SEPARA_STRING(linha) != duas.linha1 + u'|' + duas.linha2)
    fuzz::falha("SEPARA_STRING differs from its two lines", linha);

  const QString chave = chave_volume(volume, lblmax);
  if (!chave.startsWith(QString::number(volume) + u'/')) fuzz::falha("volume key", chave);
  texto_volume(volume, lblmax, volume);

  // A pack code found is one entry's own second field.
  const QString codigo = codigo_pack(eanpack, master, chave);
  if (!codigo.isEmpty()) {
    bool achou = false;
    for (const QString& item : eanpack) {
      const QStringList p = item.split(u'|');
      if (p.size() >= 2 && text::trim(p[1]) == codigo && text::trim(p[0]) == text::trim(master))
        achou = true;
    }
    if (!achou) fuzz::falha("a pack code that no entry of the master holds", codigo);
  }

  pedido::FaixaVolumes faixa;
  if (pedido::le_volume(linha, &faixa) == pedido::LeituraVolume::Faixa) {
    const qsizetype barra = linha.indexOf(u'/');
    if (barra < 0) fuzz::falha("a volume range without a slash", linha);
  }
  pedido::quantidade(linha);
  pedido::normaliza_linha(linha);
  return 0;
}
