// SPDX-License-Identifier: GPL-3.0-or-later
// The photos of a folder with their thumbnails and captions, for the caption window. Only the
// names are listed at once; a photo's captions and thumbnail are made in the background the
// first time the view asks for them, so a folder of ten thousand photos opens at once and fills
// in as it scrolls. What the user types is kept here, photo by photo, until it is saved.
#pragma once

#include <QAbstractTableModel>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <QThreadPool>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commun/resultat.h"
#include "legendes/choix_legendes.h"
#include "legendes/copie_par_resizer.h"
#include "legendes/depot_xmp.h"

namespace galerion {

class ModeleLegendes : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Colonne { k_photo = 0, k_titre, k_source_titre, k_commentaire, k_source_commentaire };
  static constexpr int k_taille_vignette = 96;

  // dossier: the photo folder (with its final "/"); photos: the file names in it; resizer: the
  // resizer program, which makes the thumbnails of HEIF photos and videos (empty: they get
  // none).
  ModeleLegendes(std::string dossier, std::vector<std::string> photos, bool etendues,
                 const DepotXmp& depot, QString resizer = {}, QObject* parent = nullptr);
  ~ModeleLegendes() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // The rows the view shows; work asked for rows far from them is dropped before it starts.
  void regler_zone_visible(int premier, int dernier);
  // How long a resizer may work on one thumbnail; for the rows asked for from now on.
  void regler_delai_resizer(std::chrono::milliseconds delai) { resizer_.delai = delai; }

  std::string chemin(int ligne) const;
  bool charge(int ligne) const;
  const LegendesPhoto& legendes(int ligne) const;

  // What was typed for the photo and not saved yet.
  struct Saisie {
    std::optional<std::string> titre;
    std::optional<std::string> commentaire;
  };
  const Saisie* saisie(int ligne) const;
  void saisir_titre(int ligne, const std::string& texte);
  void saisir_commentaire(int ligne, const std::string& texte);
  bool a_des_saisies() const;

  // Writes every photo's typed texts into its sidecar; a photo whose sidecar cannot be written
  // keeps its texts. Returns the failures' messages (empty when all went well).
  std::vector<std::string> enregistrer();

 signals:
  // A row's captions and thumbnail have arrived.
  void ligne_chargee(int ligne);

 private:
  struct Photo {
    std::string nom;
    bool demande = false;
    bool charge = false;
    LegendesPhoto legendes;
    QImage vignette;
    std::optional<Saisie> saisie;
  };
  void demander(int ligne) const;
  void recevoir(int ligne, int generation, LegendesPhoto legendes, QImage vignette);
  void abandonner(int ligne, int generation);
  void recharger(int ligne);

  std::string dossier_;
  bool etendues_;
  const DepotXmp& depot_;
  mutable std::vector<Photo> photos_;
  // Tells late results of an earlier reading of a row from the current one.
  std::vector<int> generations_;
  std::shared_ptr<std::atomic<int>> premier_visible_;
  std::shared_ptr<std::atomic<int>> dernier_visible_;
  std::shared_ptr<std::atomic<bool>> arret_;
  QTemporaryDir copies_;  // the resizer's copies, each removed once read; gone with the model
  ResizerVignettes resizer_;
  // Also bounds how many resizers run at once: a task waits for the one it started.
  mutable QThreadPool pool_;
};

// The thumbnail of a photo as the core chooses it (legendes/choix_vignette.h), at most
// `taille` pixels on its longer side. A null image when the file cannot be read, or the
// resizer it needs is absent, fails or takes too long.
QImage vignette_photo(const QString& chemin, int taille, const ResizerVignettes* resizer = nullptr);

}  // namespace galerion
