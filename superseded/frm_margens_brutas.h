#pragma once
// The five calibration windows of the older raw printer output, which nothing in the program
// opens: the ZPL II box-front window 40x45x2, the ZPL II and PPLA hidden-label windows
// 30x10x3, and the ZPL II hidden-label windows 10x30x7 and 10x30x8.

#include "janela_margens_brutas.h"

#include <QString>
#include <QStringList>

inline const QString kFrmMargensCxZPL = QStringLiteral("FrmMargensCxZPL");
inline const QString kFrmMargensOcultaZPL = QStringLiteral("FrmMargensOcultaZPL");
inline const QString kFrmMargensOcultaPPLa = QStringLiteral("FrmMargensOcultaPPLa");
inline const QString kFrmMargensOculta7ZPL = QStringLiteral("FrmMargensOculta7ZPL");
inline const QString kFrmMargensOculta8ZPL = QStringLiteral("FrmMargensOculta8ZPL");

DesenhoMargensBrutas desenho_FrmMargensCxZPL();
DesenhoMargensBrutas desenho_FrmMargensOcultaZPL();
DesenhoMargensBrutas desenho_FrmMargensOcultaPPLa();
// The twin windows of hidden labels 10x30, seven or eight across.
DesenhoMargensBrutas desenho_FrmMargensOcultaZPL10x30(int colunas);

// Registers the five windows under their names, working on `principal`, which must outlive
// them; a caller opens one with windows::show(name).
void registra_janelas_margens_brutas(JanelaSaidaBruta& principal);
