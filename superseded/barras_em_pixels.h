#pragma once
// The barcode step of the earlier two-across layouts: the printer switched to its pixel scale
// while the EAN-13 of txtbarra is drawn into Picture1, and back to millimetres afterwards.

class JanelaEtiquetas;

// Draws the EAN-13 of the first 12 characters of txtbarra into Picture1 with the printer in
// pixels. The printer is back in millimetres when it returns, also when the drawer refuses
// the code: its error then passes on, but the next label is never placed in pixels.
void desenha_ean13_em_pixels(JanelaEtiquetas& janela);
