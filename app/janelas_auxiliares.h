#pragma once
// The printer-parameter window and the four margin windows that the main window opens.

#include <QString>

inline const QString kFrmMargensOcultaZPL2 = QStringLiteral("FrmMargensOcultaZPL2");
inline const QString kFrmMargensCxZPL45 = QStringLiteral("FrmMargensCxZPL45");
inline const QString kFrmMargensPackZPL = QStringLiteral("FrmMargensPackZPL");
inline const QString kFrmCalibraTag = QStringLiteral("FrmCalibraTag");
inline const QString kFrmParametroImpressora = QStringLiteral("FrmParametroImpressora");

// Registers a plain window under each of the five names, for as long as the real windows
// are not registered in their place.
void registra_janelas_auxiliares();

// The margin window of a label kind; empty for an unknown kind.
QString janela_de_calibragem(const QString& tipo);
