#include "liga_impressoes_teste.h"

#include "frm_padrao.h"

#include "platform/forms.h"
#include "settings_ui/impressao_teste.h"
#include "settings_ui/janela_impressao_teste.h"

namespace {

// The window as the print button and the pack and tag routines read it, and the three
// carton controls only the older carton label's branch reads.
class JanelaTesteDoPadrao : public JanelaImpressaoTeste {
 public:
  explicit JanelaTesteDoPadrao(FrmPadrao& janela) : janela_(janela) {}
  JanelaImpressao& impressao() override { return janela_; }
  JanelaPackTag& packTag() override { return janela_; }
  bool txtean_visivel() const override { return isShown(janela_.controles().txtean); }
  QString txtprepack() const override { return janela_.controles().txtprepack->text(); }
  QString lblpacknovo() const override { return janela_.estado().lblpacknovo; }

 private:
  FrmPadrao& janela_;
};

}  // namespace

LigaImpressoesTeste::LigaImpressoesTeste(FrmPadrao& janela)
    : janela_(std::make_unique<JanelaTesteDoPadrao>(janela)) {
  instala_impressoes_teste(janela_.get());
}

LigaImpressoesTeste::~LigaImpressoesTeste() { instala_impressoes_teste(nullptr); }
