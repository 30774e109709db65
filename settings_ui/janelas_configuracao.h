#pragma once
// The printer-parameter window and the four calibration windows, opened by name through the
// window registry: modeless, without owner, loaded at the first showing and brought to the
// front when shown again.

#include <QString>

inline const QString kJanelaParametroImpressora = QStringLiteral("FrmParametroImpressora");
inline const QString kJanelaMargensCxZPL45 = QStringLiteral("FrmMargensCxZPL45");
inline const QString kJanelaMargensOcultaZPL2 = QStringLiteral("FrmMargensOcultaZPL2");
inline const QString kJanelaMargensPackZPL = QStringLiteral("FrmMargensPackZPL");
inline const QString kJanelaCalibraTag = QStringLiteral("FrmCalibraTag");

// Registers the five windows under their names, in place of whatever was registered there.
void registra_janelas_configuracao();
