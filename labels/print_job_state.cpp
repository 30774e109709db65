/*
 * Holds the one job state that every label layout reads, and the steps a print click runs around
 * the layouts. `tem_impressora_instalada` makes the click's single read of the system's printers;
 * `seleciona_impressora_do_trabalho` and `prepara_pagina` then work only from that stored read
 * (`printers::lastRead`) to choose the printer and size the page. The layouts place labels with
 * `coluna_margem` and `fecha_coluna`, which share `trabalho.coluna_atual`. `encerra_impressao`
 * ends the document and always makes the default printer current again. `carrega_margens` fills
 * the margin fields through tables of pointers into `trabalho`.
 */
#include "print_job_state.h"

#include "module1.h"

#include "barcode/ean13and8.h"

#include "platform/files.h"
#include "platform/messages.h"
#include "platform/print_scheduler.h"
#include "platform/printers.h"
#include "platform/text.h"

#include <array>

// The Margem tables below hold pointers to these fields. The reset assigns a new value in place,
// so those pointers stay valid.
EstadoTrabalho trabalho;

void reinicia_variaveis_publicas() {
  // Every field goes back to its member initialiser: numbers 0, flags false, texts empty.
  trabalho = EstadoTrabalho{};
  reinicia_fator_correcao();
}

namespace {

const QString kSecaoMargens = QStringLiteral("MargemOcultaZebra");
const QString kSecaoTag = QStringLiteral("MargemSuperiorTag");

// One settings key, the job-state float it fills, and that float's built-in value.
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
    // The default is empty, so a missing key reads as blank and takes the built-in value. For
    // example, a missing Mx4045_2 gives 40.
    const QString valor = le_ini(arquivo, kSecaoMargens, QString::fromLatin1(m.chave), QString());
    if (text::isBlank(valor)) {
      *m.variavel = m.padrao;
    } else if (const auto numero = text::parseDecimal(valor)) {
      *m.variavel = static_cast<float>(*numero);
    }
  }
}

// Used when the settings file does not exist: every variable of the set takes its built-in value
// without any read.
template <size_t N>
void usa_padroes(const std::array<Margem, N>& margens) {
  for (const Margem& m : margens) *m.variavel = m.padrao;
}

// Keys of section MargemOcultaZebra. The hang-tag set further down is read from MargemSuperiorTag
// instead.
const std::array<Margem, 3> kMargensFrente{{{"Mx4045_1", &trabalho.margem_fc_col1, 0},
                                            {"Mx4045_2", &trabalho.margem_fc_col2, 40},
                                            {"Mx4045", &trabalho.margem_fc_topo, 3}}};
const std::array<Margem, 3> kMargensOculta{{{"Margem_oculta1", &trabalho.margem_oculta_col1, 3},
                                            {"Margem_oculta11", &trabalho.margem_oculta_col2, 45},
                                            {"Margem_oculta2", &trabalho.margem_oculta_topo, 3}}};
const std::array<Margem, 2> kMargensPack{
    {{"PackX", &trabalho.margem_pack_x, 3}, {"PackY", &trabalho.margem_pack_y, 3}}};
const std::array<Margem, 6> kMargensTag{{{"msTag", &trabalho.margem_tag_topo, 10},
                                         {"msPictograma", &trabalho.margem_tag_picto_topo, 30},
                                         {"mgColuna1", &trabalho.margem_tag_col1, 5},
                                         {"mgColuna2", &trabalho.margem_tag_col2, 45},
                                         {"mgColuna1Picto", &trabalho.margem_tag_picto_col1, 25},
                                         {"mgColuna2Picto", &trabalho.margem_tag_picto_col2, 70}}};

// Page sizes in twips, at 1440 per inch. For example, 9000 twips is 6.25 in, which is 158.75 mm.
constexpr double kLarguraPagina = 9000;
constexpr double kLarguraPaginaTag = 12000;
constexpr double kAlturaFrente = 2660;
constexpr double kAlturaOculta = 1200;
constexpr double kAlturaPack = 9000;
constexpr double kAlturaTagPadrao = 8000;

}  // namespace

QString carrega_margens(FamiliaMargens familia) {
  const QString arquivo = caminho_arquivo_ini();
  // The carton margins are reset to 3 first. A key that is not a number then keeps 3 rather than a
  // value left by an earlier job.
  if (familia == FamiliaMargens::Pack) {
    trabalho.margem_pack_x = 3;
    trabalho.margem_pack_y = 3;
  }
  // Checked once. A missing file sends every family to its built-in values.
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
        // The page height comes back as raw text for `prepara_pagina` to parse. It stays empty
        // when the file is missing.
        alturaTag = le_ini(arquivo, QStringLiteral("AlturaTag"), QStringLiteral("alturatag"), {});
        for (const Margem& m : kMargensTag) {
          const QString valor = le_ini(arquivo, kSecaoTag, QString::fromLatin1(m.chave), {});
          // Unlike `le_margens`, a blank key or one that is not a number leaves the variable as it
          // was. The zero check below then covers whatever is still 0.
          if (const auto numero = text::parseDecimal(valor))
            *m.variavel = static_cast<float>(*numero);
        }
      }
      // A hang-tag margin of 0 mm cannot be used: it takes its built-in value.
      for (const Margem& m : kMargensTag) {
        // For example, after a reset with msTag missing, margem_tag_topo is still 0 here and
        // becomes 10.
        if (*m.variavel == 0) *m.variavel = m.padrao;
      }
      break;
  }
  // Empty for every family except Tag.
  return alturaTag;
}

namespace {

const QString kAtencao = QStringLiteral("ATENÇÃO!!!");

// The exclamation form of every warning in this file. The paused-queue notice uses the information
// icon instead.
void avisa(const QString& texto) { msgBox(texto, MsgButtons::Ok, MsgIcon::Exclamation, kAtencao); }

const QString kNenhumaImpressora = QStringLiteral(
    "Nenhuma impressora instalada. Instale a impressora de etiquetas e tente novamente.");

// "Não foi possível imprimir na impressora <name>: <reason>." with the reason's own closing
// full stop left out; "Não foi possível imprimir: <reason>." when no printer was chosen.
void avisa_falha_impressao(const QString& impressora, QString motivo) {
  while (motivo.endsWith(u'.')) motivo.chop(1);
  // Every trailing full stop of the reason is removed before one is added back. For example,
  // printer "Z1" with reason "fila parada." gives "Não foi possível imprimir na impressora Z1:
  // fila parada.".
  const QString onde =
      impressora.isEmpty() ? QString() : QStringLiteral(" na impressora ") + impressora;
  avisa(QStringLiteral("Não foi possível imprimir") + onde + QStringLiteral(": ") + motivo + u'.');
}

}  // namespace

bool tem_impressora_instalada(JanelaPrincipal& janela) {
  // The click's one read of the system's printers: the job, the list and the messages of this
  // click go by what it found.
  const PrinterList& lista = printers::read();
  // Checked before the names, because a scheduler that does not answer lists no printer at all.
  if (lista.unreachable) {
    avisa_falha_impressao(janela.impressoraEscolhida(), *lista.unreachable);
    return false;
  }
  if (!lista.names.isEmpty()) return true;
  // The read found no printer, so relisting leaves the window's list empty before the warning.
  janela.relista_impressoras();
  avisa(kNenhumaImpressora);
  return false;
}

bool seleciona_impressora_do_trabalho(JanelaPrincipal& janela) {
  // Uses the stored read rather than asking again, so `tem_impressora_instalada` must already have
  // run in this click.
  const PrinterList& lista = printers::lastRead();
  QString nome = janela.impressoraEscolhida();
  // A list left empty (no printer, or no scheduler, when it was last filled) is filled from the
  // click's read as at start-up, and the job goes to the printer it then shows.
  if (nome.isEmpty() && !lista.unreachable && !lista.names.isEmpty()) {
    janela.relista_impressoras();
    nome = janela.impressoraEscolhida();
  }
  // Succeeds only for a name found in that stored read. Otherwise, the checks below choose the
  // single message.
  if (seleciona_impressora(nome)) return true;
  // A scheduler that does not answer lists no printer: the printer is not gone, the job is.
  if (lista.unreachable) {
    avisa_falha_impressao(nome, *lista.unreachable);
    return false;
  }
  if (nome.isEmpty()) {
    avisa(kNenhumaImpressora);
    return false;
  }
  avisa(QStringLiteral("A impressora ") + nome +
        QStringLiteral(" não está mais instalada. Escolha outra impressora. Nada foi impresso."));
  // The list is filled again after the warning, so the window drops the name that is gone.
  janela.relista_impressoras();
  return false;
}

bool prepara_pagina(JanelaPrincipal& janela, const QString& tipo, const QString& alturaTag) {
  // When no printer can be chosen, no page setting below is touched.
  if (!seleciona_impressora_do_trabalho(janela)) return false;
  PrinterDevice& printer = printers::current();
  printer.setScaleMode(ScaleMode::Millimeters);
  // The box-front height is set only here, before the paper becomes user-defined. The branch after
  // that sets only its width again.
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
    // A blank height gives 8000 twips. A number is rounded half to even, so "8000.5" gives 8000
    // and "8001.5" gives 8002. Text that is not a number leaves the height as it was.
    if (text::isBlank(alturaTag)) {
      printer.setHeightTwips(kAlturaTagPadrao);
    } else if (const auto altura = text::parseDecimal(alturaTag)) {
      printer.setHeightTwips(text::roundHalfEven(*altura));
    }
  }
  // The label font is applied after the page is sized.
  printer.setFontName(trabalho.fonte_etiqueta);
  return true;
}

void define_bandeira(const JanelaPrincipal& janela) {
  // The first character is compared case-sensitively, so a caption starting with "m", or an empty
  // caption, gives "Z".
  trabalho.letra_bandeira =
      janela.bandeiraLoja().startsWith(u'M') ? QStringLiteral("M") : QStringLiteral("Z");
}

bool encerra_impressao(const JanelaPrincipal& janela) {
  PrinterDevice& impressora = printers::current();
  // A job held in a paused queue still counts as delivered and returns true.
  const bool entregue = impressora.endDoc();
  if (!entregue) {
    avisa_falha_impressao(impressora.deviceName(), impressora.jobFault());
  } else if (const auto& retido = impressora.jobHeld()) {
    msgBox(scheduler::withReason(QStringLiteral("A impressora ") + impressora.deviceName() +
                                     QStringLiteral(" está pausada: o trabalho ficou na fila e "
                                                    "será impresso quando ela for retomada."),
                                 *retido),
           MsgButtons::Ok, MsgIcon::Information, kAtencao);
  }
  // Runs whether or not the job was delivered. If the default name is not in the last read, the
  // current printer is left as it was.
  seleciona_impressora(janela.impressoraPadrao());
  return entregue;
}

// True while the current printer reports no failed job.
bool trabalho_em_curso() { return !printers::current().jobFailed(); }

// For example, a counter of 1 returns margemCol1 and becomes 2. A counter of 2 returns margemCol2
// and becomes 3, which `fecha_coluna` then closes.
float coluna_margem(float margemCol1, float margemCol2) {
  const float margem = trabalho.coluna_atual == 1 ? margemCol1 : margemCol2;
  ++trabalho.coluna_atual;
  return margem;
}

void fecha_coluna() {
  // A new page starts only after the right-hand label. A lone left label leaves the row open for
  // the next label.
  if (trabalho.coluna_atual >= 3) {
    trabalho.coluna_atual = 1;
    printers::current().newPage();
  }
}
