#pragma once
// What a job checks of a size before its first label is drawn. The layouts print some texts
// before the barcode, so a code the drawer refuses would leave half a label on the page and
// lose the rest of the size without a word; a quantity that is no count would lose the size
// silently. The job checks both first and says which size it left out and why.

#include <QString>

#include <cstdint>
#include <optional>

// The barcode drawer's own test: the first 12 characters exist and are all digits 0 to 9
// (what follows them, the check digit included, is not read).
bool ean_aceito(const QString& codigo);

// The number of labels of a quantity text: the quantity times `porUnidade` (2 for hidden
// labels and tags, one per shoe), as a 16-bit count. Empty when the text is not a number or
// the count does not fit.
std::optional<std::int16_t> conta_etiquetas(const QString& quantidade, int porUnidade);

// The message of a size left out: "Tamanho 37 não impresso: " and the reason.
QString aviso_tamanho(const QString& tamanho, const QString& motivo);
// The same for an accessory job, which has no size: "Acessório não impresso: " and the reason.
QString aviso_acessorio(const QString& motivo);
// The reasons, each naming the value refused.
QString motivo_quantidade(const QString& quantidade);
QString motivo_ean(const QString& codigo);

// Before the first label of a job or test print that draws an EAN-13: a width factor at which
// the symbol would not come out whole (or zero, negative, not a number) gives one message,
// with the value as the settings file would hold it, and returns false; nothing of that job
// is printed then.
bool fator_correcao_aceito();
