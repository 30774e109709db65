#pragma once
// The readers of the raw printer margins of each label family, from section
// "MargemOcultaZebra" of the settings file: the ZPL II key set when the main window's printer
// language is "ZPL" (exactly), else the PPLA set; a blank value takes its standard. The six
// operations of the main window keep nothing and return an empty value; `margens_brutas`
// gives the values they read.

#include "janela_saida_bruta.h"

#include <QString>
#include <QStringList>

enum class FamiliaMargens { Oculta, Oculta7, Oculta8, Frente, FrenteA, Corrugado };

// The values one reader reads, in its keys' order (the PPLA box-front sets end with their
// fixed top 10); empty when there is no settings file. Stores the settings path into the
// main window's caminho_ini, as the readers do.
QStringList margens_brutas(JanelaSaidaBruta& janela, FamiliaMargens familia);

QString pega_margemoculta(JanelaSaidaBruta& janela);
QString pega_margemoculta7(JanelaSaidaBruta& janela);
QString pega_margemoculta8(JanelaSaidaBruta& janela);
QString pega_margemfc(JanelaSaidaBruta& janela);
QString pega_margemfc2(JanelaSaidaBruta& janela);
QString pega_margemcorrugado(JanelaSaidaBruta& janela);
