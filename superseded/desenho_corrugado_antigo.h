#pragma once
// What the two earlier carton labels draw alike: the QR request on entry, the set-up of the
// page's fonts and origins, texts in "ARIAL" placed from the text origin (margem_pack_x,
// margem_pack_y), texts shrunk to fit, and the ruled boxes placed from the frame origin
// (deslocamento_x, deslocamento_y). Unlike the live carton label, nothing here skips a
// failing statement: an error ends the label and reaches its caller.

#include "pack_tag/desenho_pack.h"
#include "pack_tag/janela_pack_tag.h"

#include <QString>

#include <limits>

namespace corrugado_antigo {

// The size a shrinking text never goes below: a text still too wide there is printed at it.
inline constexpr double kMenorTamanhoPt = 1.0;

// The fits of the Code 39 label; the QR label fits as the live carton label does. The
// department and the supplier may stand at 96 mm only as they come, once shrunk they must go
// below it; the description likewise at 94 mm. The first grid line has no step limit of its
// own and stops at the smallest size.
inline constexpr Ajuste kAjuste96{18, 0.2, 96, 12, true};
inline constexpr Ajuste kAjuste94{17, 0.2, 94, 15, true};
inline constexpr Ajuste kAjusteGrade40{17, 0.3, 40, std::numeric_limits<int>::max()};

// Runs the live QR request for the carton product on screen; whatever it shows, it shows.
// False when it says the pictures were not made, or fails.
bool pede_qrcodes(JanelaPackTag& janela);

// "Franklin Gothic Medium" into fonte_etiqueta and onto the printer, the millimetre scale, and
// the frame origin 2.7 mm left of and 3 mm above the text origin.
void prepara_pagina_corrugado();

// "ARIAL" at the size the fit reaches: from the start size down by the step while the text is
// wider than the limit, at most so many steps and never below kMenorTamanhoPt. The size
// reached stays on the printer and is returned.
double fonte_ajustada(const QString& texto, const Ajuste& ajuste, bool negrito);

// A text centred on x by its printed width, or with its left edge at x; y is the top of its
// line. Both from the text origin.
void centrado(double xMm, double yMm, const QString& texto);
void a_esquerda(double xMm, double yMm, const QString& texto);

// A picture stretched into a box, from the text origin.
void figura(const Picture& imagem, double xMm, double yMm, double larguraMm, double alturaMm);

// A filled box of the frame, corner to corner, from the frame origin.
void regua(double x1Mm, double y1Mm, double x2Mm, double y2Mm);

}  // namespace corrugado_antigo
