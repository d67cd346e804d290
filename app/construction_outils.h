// SPDX-License-Identifier: GPL-3.0-or-later
// Small helpers that make the window's controls with their object names and captions, so
// every section is built the same way.
#pragma once

#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace galerion {

inline QString u8(const char* texte) { return QString::fromUtf8(texte); }

QLabel* nouveau_label(QWidget* parent, const char* nom, const char* texte);
// A numbered section heading, in blue.
QLabel* titre_section(QWidget* parent, const char* nom, const char* texte);
// A frame with its caption in blue, like the headings; finir_cadre once its controls are in.
QGroupBox* nouveau_cadre(QWidget* parent, const char* nom, const char* texte);
void finir_cadre(QGroupBox* cadre);
QCheckBox* nouvelle_case(QWidget* parent, const char* nom, const char* texte, bool cochee);
QRadioButton* nouvelle_option(QWidget* parent, const QString& nom, const char* texte);
QPushButton* nouveau_bouton(QWidget* parent, const char* nom, const char* texte);
QLineEdit* nouvelle_zone(QWidget* parent, const char* nom, const char* texte);

}  // namespace galerion
