#include "barras_em_pixels.h"

#include "labels/desenho_etiqueta.h"
#include "platform/printers.h"

namespace {

// Puts the printer back in millimetres however the drawing ends.
class VoltaMilimetros {
 public:
  VoltaMilimetros() { printers::current().setScaleMode(ScaleMode::Pixels); }
  ~VoltaMilimetros() { printers::current().setScaleMode(ScaleMode::Millimeters); }
  VoltaMilimetros(const VoltaMilimetros&) = delete;
  VoltaMilimetros& operator=(const VoltaMilimetros&) = delete;
};

}  // namespace

void desenha_ean13_em_pixels(JanelaEtiquetas& janela) {
  const VoltaMilimetros escala;
  desenha_ean13(janela);
}
