// The test prints of carton labels and hang tags.

#include "caixa_margem.h"
#include "frm_calibra_tag.h"
#include "frm_margens_pack_zpl.h"
#include "impressao_teste.h"
#include "janela_impressao_teste.h"
#include "passos_impressao_teste.h"

#include "labels/confere_etiqueta.h"
#include "labels/janela_impressao.h"
#include "labels/module1.h"
#include "labels/print_job_state.h"
#include "pack_tag/imprime_tag.h"
#include "pack_tag/imprime_tag_zpl.h"
#include "pack_tag/janela_pack_tag.h"
#include "pack_tag/novo_etipack.h"
#include "platform/error.h"
#include "platform/messages.h"
#include "platform/printers.h"
#include "platform/text.h"
#include "superseded/etipack.h"

#include <QLineEdit>
#include <QPointer>

using passos_teste::kEtiquetasTeste;
using passos_teste::margem;

namespace {

// The hang-tag test page is narrower than a hang-tag job's: 9000 twips.
constexpr double kLarguraPaginaTesteTag = 9000;

// The older carton label reads the main window through the interfaces the other layouts use.
class EtiPackDaJanela : public JanelaEtiPack {
 public:
  explicit EtiPackDaJanela(JanelaImpressaoTeste& janela) : janela_(janela) {}
  const QStringList& lsteanpack() const override { return janela_.packTag().lsteanpack(); }
  QString lblmax() const override { return janela_.packTag().lblmax(); }
  bool txtean_visivel() const override { return janela_.txtean_visivel(); }
  QString txtgrade1() const override { return janela_.packTag().txtgrade1(); }
  QString txtgrade2() const override { return janela_.packTag().txtgrade2(); }
  QString& txtbarra() override { return janela_.impressao().txtbarra(); }
  PictureBox& Picture1() override { return janela_.impressao().Picture1(); }
  const Picture& pctlogo1() const override { return janela_.impressao().pctlogo1(); }
  const Picture& pctlogo2() const override { return janela_.impressao().pctlogo2(); }

 private:
  JanelaImpressaoTeste& janela_;
};

// One carton page: the volume shown first is both the first and the last volume. The
// arguments are copies of the panel, so what the layouts cut or replace changes no control.
void pack(JanelaImpressaoTeste& principal, std::int16_t volume) {
  const JanelaImpressao& j = principal.impressao();
  QString destino = j.txtdestino1();
  QString fornecedor = j.txtfornecedor1();
  QString descricao = j.txtdescricao1();
  // Until the first order load the main window still marks the older label.
  if (principal.lblpacknovo() == QStringLiteral("F")) {
    EtiPackDaJanela janela(principal);
    QString codigo = principal.txtprepack();
    EtiPack(janela, trabalho.letra_bandeira, destino, j.txtarquivo(), j.txtcodigo1(), fornecedor,
            descricao, j.txtcor1(), codigo, j.txtgrade1(), j.txtgrade2(), j.txttotgrade(), volume,
            volume, j.txtsemana1());
    return;
  }
  QString codigo = j.txtean();
  Novo_EtiPack(principal.packTag(), trabalho.letra_bandeira, destino, j.txtarquivo(),
               j.txtcodigo1(), fornecedor, descricao, j.txtcor1(), codigo, j.txtgrade1(),
               j.txtgrade2(), j.txttotgrade(), volume, volume, j.txtsemana1());
}

// The first of the message's boxes that is blank or not a number stops the hang-tag test
// print with that message; the focus stays where it is.
bool tag_informada(QLineEdit* a, QLineEdit* b, const QString& mensagem) {
  if (!primeira_sem_margem({a, b})) return true;
  msgBox(mensagem);
  return false;
}

void tag(const FrmCalibraTag& frm, JanelaImpressaoTeste& principal, int celula) {
  const JanelaImpressao& j = principal.impressao();
  const auto layout = frm.rotacao() == 0 ? Imprime_Tag : Imprime_TagZPL;
  layout(principal.packTag(), text::trim(j.txtdescricao()), j.txtcodigo().right(3), j.lblmaster(),
         j.lblbarra(), j.Label7(celula), kEtiquetasTeste, text::trim(j.txtcor()));
}

}  // namespace

void impressao_teste_pack(FrmMargensPackZPL& frm, JanelaImpressaoTeste& principal) {
  JanelaImpressao& janela = principal.impressao();
  // The window may be closed while the printers are asked for: it is read only while it is open.
  const QPointer<QWidget> aberta(&frm);
  if (!tem_impressora_instalada(janela) || !aberta) return;
  if (!passos_teste::margens_informadas(frm)) return;

  trabalho.margem_pack_x = margem(frm.txtmargem1());
  trabalho.margem_pack_y = margem(frm.txtmargemsuperior());
  if (!prepara_pagina(janela, kTipoCorrugado)) return;
  define_bandeira(janela);
  // A first volume that is not a whole number prints nothing; the document is still ended.
  if (const auto volume = text::parseInt16(janela.texto_cmb_vol1())) {
    resumeNext([&] { pack(principal, *volume); });
  }
  encerra_impressao(janela);
}

void impressao_teste_tag(FrmCalibraTag& frm, JanelaImpressaoTeste& principal) {
  JanelaImpressao& janela = principal.impressao();
  // The window may be closed while the printers are asked for: it is read only while it is open.
  const QPointer<QWidget> aberta(&frm);
  if (!tem_impressora_instalada(janela) || !aberta) return;
  if (!tag_informada(frm.txtmargemsuperiorTag(), frm.txtmargemsuperiorPictograma(),
                     QStringLiteral("Informe a Margem superior")) ||
      !tag_informada(frm.txtmargem1Coluna(), frm.txtmargem2Coluna(),
                     QStringLiteral("Informe a Margem Esquerda")) ||
      !tag_informada(frm.txtmargem1ColunaPicto(), frm.txtmargem2ColunaPicto(),
                     QStringLiteral("Informe a Margem Esquerda do Pictograma"))) {
    return;
  }
  if (!fator_correcao_aceito()) return;

  if (!seleciona_impressora_do_trabalho(janela) || !aberta) return;
  trabalho.coluna_atual = 1;
  trabalho.margem_tag_topo = margem(frm.txtmargemsuperiorTag());
  trabalho.margem_tag_picto_topo = margem(frm.txtmargemsuperiorPictograma());
  trabalho.margem_tag_col1 = margem(frm.txtmargem1Coluna());
  trabalho.margem_tag_col2 = margem(frm.txtmargem2Coluna());
  trabalho.margem_tag_picto_col1 = margem(frm.txtmargem1ColunaPicto());
  trabalho.margem_tag_picto_col2 = margem(frm.txtmargem2ColunaPicto());
  // The page height is the window's, in twips; one that is not a 16-bit whole number leaves
  // the printer's height as it was.
  PrinterDevice& impressora = printers::current();
  impressora.setScaleMode(ScaleMode::Millimeters);
  impressora.setPaperSize(kPaperUserDefined);
  impressora.setWidthTwips(kLarguraPaginaTesteTag);
  if (const auto altura = text::parseInt16(frm.Text1()->text())) impressora.setHeightTwips(*altura);
  impressora.setFontName(trabalho.fonte_etiqueta);
  if (const auto celula = passos_teste::primeiro_tamanho(janela)) {
    resumeNext([&] { tag(frm, principal, *celula); });
  }
  encerra_impressao(janela);
}
