#pragma once
// How the carton label draws: texts placed from the text origin (margem_pack_x,
// margem_pack_y), fonts fitted by shrinking, and the ruled frame placed from the frame
// origin (deslocamento_x, deslocamento_y). The carton label skips a drawing that fails and
// goes on, so every helper here does.

#include "labels/ajuste.h"
#include "platform/picture.h"

#include <QString>

inline constexpr Ajuste kAjusteDepartamento{18, 0.05, 42.5, 250};
inline constexpr Ajuste kAjusteCampanha{24, 0.2, 54.2, 42};
inline constexpr Ajuste kAjusteFornecedor{18, 0.2, 92, 65};
inline constexpr Ajuste kAjusteDescricao{17, 0.2, 90, 61, true};
inline constexpr Ajuste kAjusteGrade{17.5, 0.3, 35.5, 61};
inline constexpr Ajuste kAjusteTotal{44, 0.3, 25, 61};
inline constexpr Ajuste kAjusteVolume{16, 0.3, 35.5, 61};

// Every text of the carton label is in "ARIAL".
void fonte_arial(double pontos, bool negrito);
// "ARIAL" at the size the fit reaches for this text. A size the printer refuses is
// skipped, and the last one it took stays.
void fonte_arial_ajustada(const QString& texto, const Ajuste& ajuste, bool negrito);

// Texts at a position from the text origin: centred on x by the printed width, or with the
// left edge at x; y is the top of the line.
void texto_centrado_pack(double xMm, double yMm, const QString& texto);
void texto_pack(double xMm, double yMm, const QString& texto);

// A picture stretched into a box placed from the text origin.
void figura_pack(const Picture& figura, double xMm, double yMm, double larguraMm, double alturaMm);

// A filled box of the frame, corner to corner, placed from the frame origin.
void caixa_pack(double x1Mm, double y1Mm, double x2Mm, double y2Mm);
