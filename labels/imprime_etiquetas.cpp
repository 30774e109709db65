#include "imprime_etiquetas.h"

#include "confere_etiqueta.h"
#include "imprime_40_45_2.h"
#include "imprime_acessorio_40_20_2.h"
#include "imprime_cabecalho.h"
#include "imprime_oculta_40_20_2.h"
#include "janela_impressao.h"
#include "print_job_state.h"
#include "rotinas_pack_tag.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/messages.h"
#include "platform/printers.h"
#include "platform/text.h"

#include <functional>

namespace {

const QString kCodigoInvalido = QStringLiteral("Código Inválido");
const QString kSemCor = QStringLiteral("O Item está sem COR!, Imprimir mesmo assim");
const QString kSemLogotipo = QStringLiteral("O Arquivo do Logotipo não foi localizado");
const QString kSelecioneItem = QStringLiteral("Selecione o Item que deseja Imprimir");
const QString kOcultasInvalida = QStringLiteral("Quantidade de Etiquetas Ocultas - Inválida");
const QString kTagsInvalida = QStringLiteral("Quantidade de Tags - Inválida");
const QString kCodigoMaster = QStringLiteral("Erro - 1012 - Código Master - Contate Suporte ");
const QString kPrecoZero = QStringLiteral("0,00");

// The last three characters of a text.
QString ultimos3(const QString& s) { return s.right(3); }

// The colour question: false when the operator answers No.
bool imprime_sem_cor(const QString& cor) {
  if (!text::isBlank(cor)) return true;
  return msgBox(kSemCor, MsgButtons::YesNo, MsgIcon::Question) == MsgResult::Yes;
}

// The tag pictures loaded at start-up, in the order they are checked; the message is the text
// and the picture's path as this system writes it, in brackets.
struct FiguraTag {
  const bool* carregada;
  const char16_t* texto;
  const char16_t* nome;
};

bool tem_figuras_tag() {
  const FiguraTag figuras[] = {
      {&trabalho.tem_composicao, u"A imagem da Composicção não foi localizada! [",
       u"composicao.jpg"},
      {&trabalho.tem_sintetico, u"A imagem do material Sintético não foi localizado! [",
       u"sintetico.jpg"},
      {&trabalho.tem_couro, u"A imagem do material Couro não foi localizado! [", u"couro.jpg"},
      {&trabalho.tem_tecido, u"A imagem do material Tecido não foi localizado! [", u"tecido.jpg"},
  };
  for (const FiguraTag& f : figuras) {
    if (*f.carregada) continue;
    msgBox(QString::fromUtf16(f.texto) +
               files::join(files::programFolder(), QString::fromUtf16(f.nome)) + u']',
           MsgButtons::Ok, MsgIcon::Critical);
    return false;
  }
  return true;
}

// The margins, the page of the kind and the banner code; the column counter starts at 1.
// False when the chosen printer cannot take the job: nothing is drawn then.
bool prepara_trabalho(JanelaImpressao& janela, FamiliaMargens familia, const QString& tipo) {
  trabalho.coluna_atual = 1;
  carrega_margens(familia);
  if (!prepara_pagina(janela, tipo)) return false;
  define_bandeira(janela);
  return true;
}

// Runs a layout call as its own statement: an error ends that call and the job goes on. The
// call starts in millimetres whatever the previous one left (a layout that fails while its
// barcode is drawn leaves the printer in pixels).
void chama_layout(const std::function<void()>& chamada) {
  printers::current().setScaleMode(ScaleMode::Millimeters);
  resumeNext(chamada);
}

enum class Regras { FrenteCaixa, Oculta, Tag };

// One size's layout call, with the size's cell and its count of labels.
using ImprimeTamanho = std::function<void(int celula, std::int16_t quantidade)>;

// The sizes of the grid in order. False when the job stopped on a size without codes; the
// labels drawn before it are printed then, and the default printer made current again.
bool imprime_tamanhos(JanelaImpressao& janela, Regras regras, const ImprimeTamanho& imprime) {
  const int porPar = regras == Regras::FrenteCaixa ? 1 : 2;
  for (int i = 0; i < kTamanhosGrade; ++i) {
    // A document that could not begin ends the job: its end says so, once.
    if (!trabalho_em_curso()) break;
    const QString quantidade = janela.txtnumero(i);
    if (text::isBlank(quantidade)) continue;
    const QString tamanho = janela.Label7(i);
    resumeNext([&] { janela.ret_codcomplemento(tamanho); });
    if (regras == Regras::FrenteCaixa) {
      // A box-front size without EAN has no label; the others go on.
      if (janela.lblbarra().isEmpty()) continue;
      if (text::isBlank(janela.txtpreco())) janela.set_txtpreco(kPrecoZero);
    }
    if (text::isBlank(janela.lblmaster()) || text::isBlank(janela.lblbarra())) {
      msgBox(kCodigoMaster);
      resumeNext([&] { encerra_impressao(janela); });
      return false;
    }
    const auto etiquetas = conta_etiquetas(quantidade, porPar);
    if (!etiquetas) {
      msgBox(aviso_tamanho(tamanho, motivo_quantidade(quantidade)), MsgButtons::Ok,
             MsgIcon::Exclamation);
      continue;
    }
    if (*etiquetas > 0 && !ean_aceito(janela.lblbarra())) {
      msgBox(aviso_tamanho(tamanho, motivo_ean(janela.lblbarra())), MsgButtons::Ok,
             MsgIcon::Exclamation);
      continue;
    }
    chama_layout([&] { imprime(i, *etiquetas); });
  }
  return true;
}

void frente_de_caixa(JanelaImpressao& janela) {
  if (!imprime_sem_cor(janela.txtcor())) return;
  if (!trabalho.tem_logo1 || !trabalho.tem_logo2) {
    msgBox(kSemLogotipo, MsgButtons::Ok, MsgIcon::Critical);
    return;
  }
  if (text::isBlank(janela.txtdescricao())) {
    msgBox(kSelecioneItem);
    return;
  }
  if (!fator_correcao_aceito()) return;
  if (!prepara_trabalho(janela, FamiliaMargens::FrenteCaixa, kTipoFrenteCaixa)) return;
  if (janela.Frame2_visivel()) {
    resumeNext([&] { Imprime_CabecAlho(janela, QStringLiteral("FC")); });
  }
  const bool ate_o_fim = imprime_tamanhos(janela, Regras::FrenteCaixa, [&](int i, std::int16_t n) {
    // The layout changes its description and promotion: it gets copies.
    QString descricao = janela.txtdescricao();
    QString promocao = janela.txtpromocao();
    Imprime_40_45_2(janela, trabalho.letra_bandeira, descricao, text::trim(janela.txtcor()),
                    ultimos3(janela.txtcodigo()), janela.lblmaster(), janela.lblbarra(),
                    janela.Label7(i), janela.txtpreco(), n, promocao, janela.txtsemana(),
                    janela.txtbandeira());
  });
  if (ate_o_fim) encerra_impressao(janela);
}

void oculta(JanelaImpressao& janela) {
  if (!imprime_sem_cor(janela.txtcor())) return;
  if (text::isBlank(janela.TXTOCULTAS())) {
    msgBox(kOcultasInvalida, MsgButtons::Ok, MsgIcon::Exclamation);
    return;
  }
  if (!fator_correcao_aceito()) return;
  if (!prepara_trabalho(janela, FamiliaMargens::OcultaAcessorio, kTipoOculta)) return;
  if (janela.Frame2_visivel()) {
    resumeNext([&] { Imprime_CabecAlho(janela, QStringLiteral("OCULTA")); });
  }
  const bool ate_o_fim = imprime_tamanhos(janela, Regras::Oculta, [&](int i, std::int16_t n) {
    Imprime_Oculta_40_20_2(janela, trabalho.letra_bandeira, text::trim(janela.txtdescricao()),
                           ultimos3(janela.txtcodigo()), janela.lblmaster(), janela.lblbarra(),
                           janela.Label7(i), n, janela.txtcor());
  });
  if (ate_o_fim) encerra_impressao(janela);
}

void tag(JanelaImpressao& janela, RotinasPackTag& rotinas) {
  if (!imprime_sem_cor(janela.txtcor())) return;
  if (!tem_figuras_tag()) return;
  if (text::isBlank(janela.TXTOCULTAS())) {
    msgBox(kTagsInvalida, MsgButtons::Ok, MsgIcon::Exclamation);
    return;
  }
  if (!fator_correcao_aceito()) return;
  // Hang tags carry no banner: letra_bandeira keeps what the last job left.
  trabalho.coluna_atual = 1;
  const QString alturaTag = carrega_margens(FamiliaMargens::Tag);
  if (!prepara_pagina(janela, kTipoTag, alturaTag)) return;
  if (janela.Frame2_visivel()) resumeNext([&] { rotinas.Imprime_CabecalhoTag(); });
  const bool ate_o_fim = imprime_tamanhos(janela, Regras::Tag, [&](int i, std::int16_t n) {
    rotinas.Imprime_Tag(text::trim(janela.txtdescricao()), ultimos3(janela.txtcodigo()),
                        janela.lblmaster(), janela.lblbarra(), janela.Label7(i), n,
                        janela.txtcor());
  });
  if (ate_o_fim) encerra_impressao(janela);
}

void acessorio(JanelaImpressao& janela) {
  if (!trabalho.tem_logo1 || !trabalho.tem_logo2) {
    msgBox(kSemLogotipo, MsgButtons::Ok, MsgIcon::Critical);
    return;
  }
  if (text::isBlank(janela.txtdescricao())) {
    msgBox(kSelecioneItem);
    return;
  }
  if (!fator_correcao_aceito()) return;
  if (!prepara_trabalho(janela, FamiliaMargens::OcultaAcessorio, kTipoAcessorio)) return;
  if (text::isBlank(janela.txtpreco())) janela.set_txtpreco(kPrecoZero);
  const QString quantidade = janela.TXTPARES();
  const auto etiquetas = conta_etiquetas(quantidade, 1);
  if (!etiquetas) {
    msgBox(aviso_acessorio(motivo_quantidade(quantidade)), MsgButtons::Ok, MsgIcon::Exclamation);
  } else if (*etiquetas > 0 && !ean_aceito(janela.lblbarra())) {
    msgBox(aviso_acessorio(motivo_ean(janela.lblbarra())), MsgButtons::Ok, MsgIcon::Exclamation);
  } else {
    chama_layout([&] {
      Imprime_Acessorio_40_20_2(
          janela, trabalho.letra_bandeira,
          text::trim(janela.txtdescricao()) + u' ' + text::trim(janela.txtcor()),
          ultimos3(janela.txtcodigo()), janela.txtcodigo(), janela.lblbarra(), quantidade,
          janela.txtpreco(), *etiquetas, janela.txtbandeira(), janela.txtsemana(),
          janela.txtpromocao());
    });
  }
  encerra_impressao(janela);
}

// Cartons: no header and no column counter; one call for the chosen range of volumes.
void corrugado(JanelaImpressao& janela, RotinasPackTag& rotinas) {
  if (!imprime_sem_cor(janela.txtcor1())) return;
  if (text::isBlank(janela.txtdescricao1())) {
    msgBox(kSelecioneItem);
    return;
  }
  if (text::isBlank(janela.txtcodigo1())) {
    msgBox(kCodigoInvalido);
    return;
  }
  carrega_margens(FamiliaMargens::Pack);
  if (!prepara_pagina(janela, kTipoCorrugado)) return;
  define_bandeira(janela);
  // Without a first volume there is nothing to print; a last volume that is no number
  // counts as 0, so the first one is printed alone.
  if (const auto inicio = text::parseInt16(janela.texto_cmb_vol1())) {
    std::int16_t fim = text::parseInt16(janela.texto_cmb_vol2()).value_or(0);
    if (*inicio > fim) fim = *inicio;
    // The routine changes the destination and the code it is given: it gets copies.
    QString destino = janela.txtdestino1();
    QString codigo = janela.txtean();
    chama_layout([&] {
      rotinas.Novo_EtiPack(trabalho.letra_bandeira, destino, janela.txtarquivo(),
                           janela.txtcodigo1(), janela.txtfornecedor1(), janela.txtdescricao1(),
                           janela.txtcor1(), codigo, janela.txtgrade1(), janela.txtgrade2(),
                           janela.txttotgrade(), *inicio, fim, janela.txtsemana1());
    });
  }
  encerra_impressao(janela);
}

}  // namespace

void imprime_etiquetas(JanelaImpressao& janela, RotinasPackTag& rotinas) {
  for (const QString& nome : kJanelasFechadasAoImprimir) {
    resumeNext([&] { windows::close(nome); });
  }
  janela.txtbarra().clear();
  if (!janela.Frame1_visivel()) {
    corrugado(janela, rotinas);
    return;
  }
  if (text::isBlank(janela.txtcodigo())) {
    msgBox(kCodigoInvalido);
    return;
  }
  const QString tipo = janela.cmbtipo();
  if (tipo == kTipoFrenteCaixa) {
    frente_de_caixa(janela);
  } else if (tipo == kTipoOculta) {
    oculta(janela);
  } else if (text::upper(tipo) == QStringLiteral("TAG")) {
    tag(janela, rotinas);
  } else if (tipo == kTipoAcessorio) {
    acessorio(janela);
  }
}
