// SPDX-License-Identifier: GPL-3.0-or-later
// A text box's validator from a rule of the core: it lets through only what the rule says
// can still become a valid value; correcting the value is done when editing ends.
#pragma once

#include <QValidator>
#include <string>

namespace galerion {

class ValidateurSaisie : public QValidator {
 public:
  using Regle = bool (*)(const std::string& texte);
  ValidateurSaisie(Regle regle, QObject* parent) : QValidator(parent), regle_(regle) {}

  // Acceptable rather than Intermediate, so that Enter and the focus leaving still end the
  // editing and the correction runs.
  State validate(QString& texte, int&) const override {
    return regle_(texte.toStdString()) ? Acceptable : Invalid;
  }

 private:
  Regle regle_;
};

}  // namespace galerion
