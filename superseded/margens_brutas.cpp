/*
 * Holds, for each label family, a ZPL list and a PPLA list of settings keys with their standards,
 * and reads one list in order from the settings file. margens_brutas picks the list by the
 * window's language, puts the standard in place of any blank value and appends the fixed PPLA top
 * where the family has one. The six pega_ wrappers run it only for its effect of storing the
 * settings path.
 */
#include "margens_brutas.h"

#include "labels/module1.h"
#include "platform/files.h"
#include "platform/text.h"

#include <utility>
#include <vector>

namespace {

const QString kSecao = QStringLiteral("MargemOcultaZebra");

using Chaves = std::vector<std::pair<QString, QString>>;  // key, standard

struct Conjuntos {
  Chaves zpl;
  Chaves ppla;
  bool topoFixoPpla = false;  // the PPLA box-front sets end with a top of 10, never read
};

Chaves oculta7(const QString& prefixo, const QStringList& padroes) {
  Chaves c;
  for (int k = 0; k < padroes.size(); ++k)
    c.emplace_back(prefixo + QString::number(71 + k), padroes.at(k));
  return c;
}

Conjuntos conjuntos(FamiliaMargens familia) {
  const QStringList zpl7{"40", "160", "280", "400", "520", "640", "760"};
  const QStringList ppla7{"22", "150", "275", "275", "275", "275", "275"};
  switch (familia) {
    case FamiliaMargens::Oculta:
      return {{{"Margem_oculta_zpl_1", "55"},
               {"Margem_oculta_zpl_2", "305"},
               {"Margem_oculta_zpl_3", "570"},
               {"Margem_oculta_zpl_3_superior", "30"}},
              {{"Margem_oculta_ppla_1", "22"},
               {"Margem_oculta_ppla_2", "150"},
               {"Margem_oculta_ppla_3", "275"}}};
    case FamiliaMargens::Oculta7: {
      Chaves zpl = oculta7("Margem_oculta_zpl_", zpl7);
      zpl.emplace_back("Margem_oculta_zpl_7_superior", "70");
      return {zpl, oculta7("Margem_oculta_ppla_", ppla7)};
    }
    case FamiliaMargens::Oculta8: {
      Chaves zpl = oculta7("Margem_oculta_zpl_", zpl7);
      // Oculta8 adds an eighth ZPL column key, 78, before its top key.
      zpl.emplace_back("Margem_oculta_zpl_78", "880");
      zpl.emplace_back("Margem_oculta_zpl_8_superior", "70");
      Chaves ppla = oculta7("Margem_oculta_ppla_", ppla7);
      ppla.emplace_back("Margem_oculta_ppla_77", "275");  // the seventh key, read again
      return {zpl, ppla};
    }
    case FamiliaMargens::Frente:
      return {{{"Margem_frente_zpl_1", "25"},
               {"Margem_frente_zpl_2", "340"},
               {"Margem_frente_zpl_2_superior", "10"}},
              {{"Margem_frente_ppla_1", "4"}, {"Margem_frente_ppla_2", "160"}},
              true};
    case FamiliaMargens::FrenteA:
      return {{{"Margem_frente_zpl_A1", "260"},
               {"Margem_frente_zpl_A2", "610"},
               {"Margem_frente_zpl_A2_superior", "25"}},
              {{"Margem_frente_ppla_A1", "4"}, {"Margem_frente_ppla_A2", "160"}},
              true};
    case FamiliaMargens::Corrugado:
      return {{{"Margem_Corrugada_zpl", "25"}, {"Margem_Corrugada_ZPL_Superior", "70"}},
              {{"Margem_Corrugada_ppla", "19"}, {"Margem_Corrugada_PPLA_Superior", "58"}}};
  }
  // Reached only with a value outside the enum; the empty lists make margens_brutas return no
  // values.
  return {};
}

}  // namespace

QStringList margens_brutas(JanelaSaidaBruta& janela, FamiliaMargens familia) {
  const QString caminho = caminho_arquivo_ini();
  // The path is stored before the existence check, so the main window gets it even when no file is
  // there.
  janela.set_caminho_ini(caminho);
  // No file gives an empty list, not the standards.
  if (!files::fileExists(caminho)) return {};
  const Conjuntos c = conjuntos(familia);
  // Only the exact text "ZPL" picks the ZPL keys; any other language, blank included, reads the
  // PPLA keys.
  const bool zpl = janela.lbllinguagem() == QStringLiteral("ZPL");
  QStringList valores;
  for (const auto& [chave, padrao] : zpl ? c.zpl : c.ppla) {
    const QString valor = le_ini(caminho, kSecao, chave, QString());
    // A value of only blanks takes the standard; any other value is kept as read.
    valores << (text::isBlank(valor) ? padrao : valor);
  }
  if (!zpl && c.topoFixoPpla) valores << QStringLiteral("10");
  return valores;
}

QString pega_margemoculta(JanelaSaidaBruta& janela) {
  margens_brutas(janela, FamiliaMargens::Oculta);
  return {};
}

QString pega_margemoculta7(JanelaSaidaBruta& janela) {
  margens_brutas(janela, FamiliaMargens::Oculta7);
  return {};
}

QString pega_margemoculta8(JanelaSaidaBruta& janela) {
  margens_brutas(janela, FamiliaMargens::Oculta8);
  return {};
}

QString pega_margemfc(JanelaSaidaBruta& janela) {
  margens_brutas(janela, FamiliaMargens::Frente);
  return {};
}

QString pega_margemfc2(JanelaSaidaBruta& janela) {
  margens_brutas(janela, FamiliaMargens::FrenteA);
  return {};
}

QString pega_margemcorrugado(JanelaSaidaBruta& janela) {
  margens_brutas(janela, FamiliaMargens::Corrugado);
  return {};
}
