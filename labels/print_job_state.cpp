#include "print_job_state.h"

#include "module1.h"

#include "platform/files.h"
#include "platform/messages.h"
#include "platform/printers.h"
#include "platform/text.h"

#include <array>

std::int16_t coluna_atual = 0;
float margem_fc_col1 = 0, margem_fc_col2 = 0, margem_fc_topo = 0;
float margem_oculta_col1 = 0, margem_oculta_col2 = 0, margem_oculta_topo = 0;
float margem_pack_x = 0, margem_pack_y = 0;
float margem_tag_topo = 0, margem_tag_picto_topo = 0, margem_tag_col1 = 0, margem_tag_col2 = 0,
      margem_tag_picto_col1 = 0, margem_tag_picto_col2 = 0;
QString letra_bandeira;
bool tem_logo1 = false, tem_logo2 = false;
bool tem_composicao = false, tem_sintetico = false, tem_couro = false, tem_tecido = false;
bool imprime_qrcode = false;
float deslocamento_x = 0, deslocamento_y = 0;

void reinicia_variaveis_publicas() {
  coluna_atual = 0;
  for (float* m : {&margem_fc_col1, &margem_fc_col2, &margem_fc_topo, &margem_oculta_col1,
                   &margem_oculta_col2, &margem_oculta_topo, &margem_pack_x, &margem_pack_y,
                   &margem_tag_topo, &margem_tag_picto_topo, &margem_tag_col1, &margem_tag_col2,
                   &margem_tag_picto_col1, &margem_tag_picto_col2, &deslocamento_x,
                   &deslocamento_y}) {
    *m = 0;
  }
  letra_bandeira.clear();
  for (bool* f : {&tem_logo1, &tem_logo2, &tem_composicao, &tem_sintetico, &tem_couro, &tem_tecido,
                  &imprime_qrcode}) {
    *f = false;
  }
  fonte_etiqueta.clear();
}

namespace {

const QString kSecaoMargens = QStringLiteral("MargemOcultaZebra");
const QString kSecaoTag = QStringLiteral("MargemSuperiorTag");

struct Margem {
  const char* chave;
  float* variavel;
  float padrao;
};

// Reads the keys of a box-front, hidden/accessory or carton set: a blank key takes its
// built-in value, a key that is not a number leaves the variable as it was.
template <size_t N>
void le_margens(const QString& arquivo, const std::array<Margem, N>& margens) {
  for (const Margem& m : margens) {
    const QString valor = le_ini(arquivo, kSecaoMargens, QString::fromLatin1(m.chave), QString());
    if (text::isBlank(valor)) {
      *m.variavel = m.padrao;
    } else if (const auto numero = text::parseDecimal(valor)) {
      *m.variavel = static_cast<float>(*numero);
    }
  }
}

template <size_t N>
void usa_padroes(const std::array<Margem, N>& margens) {
  for (const Margem& m : margens) *m.variavel = m.padrao;
}

const std::array<Margem, 3> kMargensFrente{{{"Mx4045_1", &margem_fc_col1, 0},
                                            {"Mx4045_2", &margem_fc_col2, 40},
                                            {"Mx4045", &margem_fc_topo, 3}}};
const std::array<Margem, 3> kMargensOculta{{{"Margem_oculta1", &margem_oculta_col1, 3},
                                            {"Margem_oculta11", &margem_oculta_col2, 45},
                                            {"Margem_oculta2", &margem_oculta_topo, 3}}};
const std::array<Margem, 2> kMargensPack{{{"PackX", &margem_pack_x, 3},
                                          {"PackY", &margem_pack_y, 3}}};
const std::array<Margem, 6> kMargensTag{{{"msTag", &margem_tag_topo, 10},
                                         {"msPictograma", &margem_tag_picto_topo, 30},
                                         {"mgColuna1", &margem_tag_col1, 5},
                                         {"mgColuna2", &margem_tag_col2, 45},
                                         {"mgColuna1Picto", &margem_tag_picto_col1, 25},
                                         {"mgColuna2Picto", &margem_tag_picto_col2, 70}}};

constexpr double kLarguraPagina = 9000;
constexpr double kLarguraPaginaTag = 12000;
constexpr double kAlturaFrente = 2660;
constexpr double kAlturaOculta = 1200;
constexpr double kAlturaPack = 9000;
constexpr double kAlturaTagPadrao = 8000;

}  // namespace

QString carrega_margens(FamiliaMargens familia) {
  const QString arquivo = caminho_arquivo_ini();
  if (familia == FamiliaMargens::Pack) {
    margem_pack_x = 3;
    margem_pack_y = 3;
  }
  const bool existe = files::fileExists(arquivo);
  QString alturaTag;
  switch (familia) {
    case FamiliaMargens::FrenteCaixa:
      existe ? le_margens(arquivo, kMargensFrente) : usa_padroes(kMargensFrente);
      break;
    case FamiliaMargens::OcultaAcessorio:
      existe ? le_margens(arquivo, kMargensOculta) : usa_padroes(kMargensOculta);
      break;
    case FamiliaMargens::Pack:
      existe ? le_margens(arquivo, kMargensPack) : usa_padroes(kMargensPack);
      break;
    case FamiliaMargens::Tag:
      if (existe) {
        alturaTag = le_ini(arquivo, QStringLiteral("AlturaTag"), QStringLiteral("alturatag"), {});
        for (const Margem& m : kMargensTag) {
          const QString valor = le_ini(arquivo, kSecaoTag, QString::fromLatin1(m.chave), {});
          if (const auto numero = text::parseDecimal(valor)) *m.variavel = static_cast<float>(*numero);
        }
      }
      // A hang-tag margin of 0 mm cannot be used: it takes its built-in value.
      for (const Margem& m : kMargensTag) {
        if (*m.variavel == 0) *m.variavel = m.padrao;
      }
      break;
  }
  return alturaTag;
}

namespace {

const QString kAtencao = QStringLiteral("ATENÇÃO!!!");

void avisa(const QString& texto) { msgBox(texto, MsgButtons::Ok, MsgIcon::Exclamation, kAtencao); }

// "Não foi possível imprimir na impressora <name>: <reason>." with the reason's own closing
// full stop left out.
void avisa_falha_impressao(const QString& impressora, QString motivo) {
  while (motivo.endsWith(u'.')) motivo.chop(1);
  avisa(QStringLiteral("Não foi possível imprimir na impressora ") + impressora +
        QStringLiteral(": ") + motivo + u'.');
}

}  // namespace

bool tem_impressora_instalada(const JanelaPrincipal& janela) {
  if (!printers::installed().isEmpty()) return true;
  if (const auto motivo = printers::readUnreachable()) {
    avisa_falha_impressao(janela.impressoraEscolhida(), *motivo);
    return false;
  }
  avisa(
      QStringLiteral("Nenhuma impressora instalada. Instale a impressora de etiquetas e tente "
                     "novamente."));
  return false;
}

bool seleciona_impressora_do_trabalho(JanelaPrincipal& janela) {
  const QString nome = janela.impressoraEscolhida();
  if (seleciona_impressora(nome)) return true;
  // A scheduler that does not answer lists no printer: the printer is not gone, the job is.
  if (const auto motivo = printers::readUnreachable()) {
    avisa_falha_impressao(nome, *motivo);
    return false;
  }
  avisa(QStringLiteral("A impressora ") + nome +
        QStringLiteral(" não está mais instalada. Escolha outra impressora. Nada foi impresso."));
  janela.relista_impressoras();
  return false;
}

bool prepara_pagina(JanelaPrincipal& janela, const QString& tipo, const QString& alturaTag) {
  if (!seleciona_impressora_do_trabalho(janela)) return false;
  PrinterDevice& printer = printers::current();
  printer.setScaleMode(ScaleMode::Millimeters);
  if (tipo == kTipoFrenteCaixa) {
    printer.setWidthTwips(kLarguraPagina);
    printer.setHeightTwips(kAlturaFrente);
  }
  printer.setPaperSize(kPaperUserDefined);
  if (tipo == kTipoFrenteCaixa) {
    printer.setWidthTwips(kLarguraPagina);
  } else if (tipo == kTipoOculta || tipo == kTipoAcessorio) {
    printer.setWidthTwips(kLarguraPagina);
    printer.setHeightTwips(kAlturaOculta);
  } else if (tipo == kTipoCorrugado) {
    printer.setWidthTwips(kLarguraPagina);
    printer.setHeightTwips(kAlturaPack);
  } else if (tipo == kTipoTag) {
    printer.setWidthTwips(kLarguraPaginaTag);
    if (text::isBlank(alturaTag)) {
      printer.setHeightTwips(kAlturaTagPadrao);
    } else if (const auto altura = text::parseDecimal(alturaTag)) {
      printer.setHeightTwips(text::roundHalfEven(*altura));
    }
  }
  printer.setFontName(fonte_etiqueta);
  return true;
}

void define_bandeira(const JanelaPrincipal& janela) {
  letra_bandeira = janela.bandeiraLoja().startsWith(u'M') ? QStringLiteral("M")
                                                          : QStringLiteral("Z");
}

bool encerra_impressao(const JanelaPrincipal& janela) {
  PrinterDevice& impressora = printers::current();
  const bool entregue = impressora.endDoc();
  if (!entregue) avisa_falha_impressao(impressora.deviceName(), impressora.jobFault());
  seleciona_impressora(janela.impressoraPadrao());
  return entregue;
}

bool trabalho_em_curso() { return !printers::current().jobFailed(); }

float coluna_margem(float margemCol1, float margemCol2) {
  const float margem = coluna_atual == 1 ? margemCol1 : margemCol2;
  ++coluna_atual;
  return margem;
}

void fecha_coluna() {
  if (coluna_atual >= 3) {
    coluna_atual = 1;
    printers::current().newPage();
  }
}
