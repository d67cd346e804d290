// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/modele_legendes.h"

#include <QDir>
#include <QImageReader>
#include <QMetaObject>
#include <QPointer>
#include <QTransform>

#include "legendes/choix_vignette.h"
#include "legendes/fichier_xmp.h"
#include "legendes/proprietes_photo.h"

namespace galerion {
namespace {

// Rows this far from the visible ones are still worth reading: a short scroll finds them ready.
constexpr int k_marge = 40;

QString q(const std::string& t) { return QString::fromStdString(t); }

QSize taille_qt(PictureSize t) { return {t.width, t.height}; }

// Applies the stored orientation to an embedded thumbnail by hand. The mirror comes first, then
// the clockwise turn of 90 degrees per quarter: quarts 3 with miroir gives a flipped image turned
// 270 degrees. When quarts is 0, only the mirror (or nothing) is applied.
QImage redressee(const QImage& image, Redressement r) {
  const QImage miroir = r.miroir ? image.mirrored(true, false) : image;
  return r.quarts == 0 ? miroir : miroir.transformed(QTransform().rotate(90 * r.quarts));
}

}  // namespace

// Picks among three paths: a JPEG copy made by the resizer program, the bytes of the EXIF
// thumbnail, or decoding the file itself. Every path ends at the size that taille_vignette gives
// for its genre.
QImage vignette_photo(const QString& chemin, int taille, const ResizerVignettes* resizer) {
  const std::string fichier = chemin.toStdString();
  const ChoixVignette choix = choisir_vignette(fichier, taille);
  QImage image;
  if (choix.genre == ChoixVignette::Genre::copie_resizer) {
    // With no resizer program configured, the photos that need one get a null image, not an
    // attempt at decoding.
    if (resizer == nullptr || resizer->programme.empty()) return {};
    const auto copie =
        copie_par_resizer(*resizer, fichier, choix.largeur_copie, choix.marque_lecture);
    // The resizer's copy is always decoded as JPEG. A missing copy or bytes that fail to decode
    // give a null image.
    if (!copie || !image.loadFromData(copie->data(), static_cast<int>(copie->size()), "JPEG")) {
      return {};
    }
  } else if (choix.genre == ChoixVignette::Genre::vignette_exif &&
             image.loadFromData(choix.octets.data(), static_cast<int>(choix.octets.size()))) {
    image = redressee(image, choix.redressement);
  } else {
    // The JPEG decoder scales while it decodes (1/2, 1/4, 1/8), so a reduced size is cheap.
    QImageReader lecteur(chemin);
    // This branch is reached for a plain photo, and also when the EXIF thumbnail's bytes fail to
    // decode. setAutoTransform lets the reader orient the image, so redressee is not needed here.
    lecteur.setAutoTransform(true);
    const QSize taille_image = lecteur.size();
    // An unknown size leaves the reader at full size. Skipping the final scaling below means that
    // image comes back unreduced.
    if (taille_image.isValid()) {
      lecteur.setScaledSize(taille_qt(taille_vignette(
          ChoixVignette::Genre::photo, {taille_image.width(), taille_image.height()}, taille)));
    }
    return lecteur.read();
  }
  // IgnoreAspectRatio is used because taille_vignette already chose both sides for this genre.
  return image.scaled(
      taille_qt(taille_vignette(choix.genre, {image.width(), image.height()}, taille)),
      Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The visible range starts as rows 0 to 100 until the view reports its own. Each row's generation
// starts at 0. The atomics sit behind shared_ptr so that queued tasks hold their own references.
ModeleLegendes::ModeleLegendes(std::string dossier, std::vector<std::string> photos, bool etendues,
                               const DepotXmp& depot, QString resizer, QObject* parent)
    : QAbstractTableModel(parent),
      dossier_(std::move(dossier)),
      etendues_(etendues),
      depot_(depot),
      generations_(photos.size(), 0),
      premier_visible_(std::make_shared<std::atomic<int>>(0)),
      dernier_visible_(std::make_shared<std::atomic<int>>(100)),
      arret_(std::make_shared<std::atomic<bool>>(false)),
      copies_(QDir(QDir::tempPath()).filePath(QStringLiteral("galerion-vignettes-XXXXXX"))) {
  // Only the names are stored. Captions and thumbnails stay empty until demander fills them.
  photos_.reserve(photos.size());
  for (auto& nom : photos) photos_.emplace_back().nom = std::move(nom);
  // Taking the max with 1 keeps at least one worker thread.
  pool_.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
  // If the temporary folder could not be made, the program stays empty, and vignette_photo then
  // returns null for photos that need the resizer.
  if (copies_.isValid()) {
    resizer_.programme = resizer.toStdString();
    resizer_.dossier = copies_.path().toStdString();
  }
  // Every copy of resizer_ shares this flag, so the destructor's store reaches the copies already
  // taken by running tasks.
  resizer_.arret = arret_;
}

ModeleLegendes::~ModeleLegendes() {
  // The resizers at work are stopped and reaped before their folder goes.
  arret_->store(true);
  // clear drops the tasks that have not started yet, and waitForDone blocks until the running ones
  // return.
  pool_.clear();
  pool_.waitForDone();
}

int ModeleLegendes::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(photos_.size());
}

int ModeleLegendes::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 5;
}

// This relies on dossier_ ending with "/". There is no bounds check, so ligne must be a valid row,
// as in the other row accessors.
std::string ModeleLegendes::chemin(int ligne) const {
  return dossier_ + photos_[static_cast<std::size_t>(ligne)].nom;
}

bool ModeleLegendes::charge(int ligne) const {
  return photos_[static_cast<std::size_t>(ligne)].charge;
}

const LegendesPhoto& ModeleLegendes::legendes(int ligne) const {
  return photos_[static_cast<std::size_t>(ligne)].legendes;
}

const ModeleLegendes::Saisie* ModeleLegendes::saisie(int ligne) const {
  const auto& s = photos_[static_cast<std::size_t>(ligne)].saisie;
  return s ? &*s : nullptr;
}

QVariant ModeleLegendes::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Photo& p = photos_[static_cast<std::size_t>(index.row())];
  // Only a display or decoration request starts the background read, not a tooltip. demander
  // changes photos_ even though data is const, because photos_ is mutable.
  if (!p.charge && (role == Qt::DisplayRole || role == Qt::DecorationRole)) demander(index.row());
  const Saisie* s = p.saisie ? &*p.saisie : nullptr;
  if (role == Qt::DecorationRole && index.column() == k_photo) {
    return p.vignette.isNull() ? QVariant() : QVariant(p.vignette);
  }
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  switch (index.column()) {
    case k_photo:
      return q(p.nom);
    case k_titre:
      // Typed text wins over the loaded caption. "…" stands in until the row is loaded.
      if (s && s->titre) return q(*s->titre);
      return p.charge ? q(p.legendes.titre.texte) : QStringLiteral("…");
    case k_source_titre:
      if (s && s->titre) return tr("à enregistrer");
      return q(nom_source(p.legendes.titre.source));
    case k_commentaire:
      if (s && s->commentaire) return q(*s->commentaire);
      return p.charge ? q(p.legendes.commentaire.texte) : QStringLiteral("…");
    case k_source_commentaire:
      if (s && s->commentaire) return tr("à enregistrer");
      return q(nom_source(p.legendes.commentaire.source));
    default:
      return {};
  }
}

QVariant ModeleLegendes::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  static const char* const k_titres[] = {"Photo", "Titre", "Source", "Commentaire", "Source"};
  return section >= 0 && section < 5 ? QString::fromUtf8(k_titres[section]) : QVariant();
}

void ModeleLegendes::regler_zone_visible(int premier, int dernier) {
  premier_visible_->store(premier);
  dernier_visible_->store(dernier);
}

// The demande flag prevents a second task for a row while one is pending. Everything the task
// needs is copied first, so the worker thread only touches the atomics and the DepotXmp.
void ModeleLegendes::demander(int ligne) const {
  Photo& p = photos_[static_cast<std::size_t>(ligne)];
  if (p.demande) return;
  p.demande = true;
  const int generation = generations_[static_cast<std::size_t>(ligne)];
  const std::string chemin = this->chemin(ligne);
  const bool etendues = etendues_;
  const DepotXmp* depot = &depot_;
  const ResizerVignettes resizer = resizer_;
  auto premier = premier_visible_, dernier = dernier_visible_;
  QPointer<ModeleLegendes> modele(const_cast<ModeleLegendes*>(this));
  pool_.start([=] {
    // The range is checked when the task starts, not when it is queued. With rows 200 to 240
    // visible, row 100 is below 160 and is dropped. abandonner then clears demande, so a later
    // data() call asks again.
    if (ligne < premier->load() - k_marge || ligne > dernier->load() + k_marge) {
      QMetaObject::invokeMethod(
          modele,
          [=] {
            if (modele) modele->abandonner(ligne, generation);
          },
          Qt::QueuedConnection);
      return;
    }
    LegendesPhoto l = legendes_photo(chemin, etendues, *depot);
    QImage v = vignette_photo(QString::fromStdString(chemin), k_taille_vignette, &resizer);
    // Results go back through a queued call, so photos_ is only written on the model's thread.
    // QPointer drops them if the model is gone.
    QMetaObject::invokeMethod(
        modele,
        [=, l = std::move(l), v = std::move(v)]() mutable {
          if (modele) modele->recevoir(ligne, generation, std::move(l), std::move(v));
        },
        Qt::QueuedConnection);
  });
}

void ModeleLegendes::recevoir(int ligne, int generation, LegendesPhoto legendes, QImage vignette) {
  // Stale results are ignored. If recharger raised the generation from 0 to 1 while a task
  // carrying 0 was running, that task's result is discarded.
  if (generation != generations_[static_cast<std::size_t>(ligne)]) return;
  Photo& p = photos_[static_cast<std::size_t>(ligne)];
  p.legendes = std::move(legendes);
  // A null thumbnail keeps the previous one, so a reload that fails to decode does not blank the
  // row.
  if (!vignette.isNull()) p.vignette = std::move(vignette);
  p.charge = true;
  emit dataChanged(index(ligne, 0), index(ligne, columnCount() - 1));
  emit ligne_chargee(ligne);
}

void ModeleLegendes::abandonner(int ligne, int generation) {
  // A changed generation means recharger already reset the flags, so they are left alone.
  if (generation != generations_[static_cast<std::size_t>(ligne)]) return;
  photos_[static_cast<std::size_t>(ligne)].demande = false;
}

void ModeleLegendes::recharger(int ligne) {
  // Raising the generation voids any read in flight. Clearing both flags lets the next data() call
  // start a fresh read. No signal is emitted here.
  ++generations_[static_cast<std::size_t>(ligne)];
  Photo& p = photos_[static_cast<std::size_t>(ligne)];
  p.demande = false;
  p.charge = false;  // the view asks again, and the new sources come
}

void ModeleLegendes::saisir_titre(int ligne, const std::string& texte) {
  auto& s = photos_[static_cast<std::size_t>(ligne)].saisie;
  // The Saisie is created on the first typing. Its optionals tell a field left alone from one
  // typed empty.
  if (!s) s.emplace();
  s->titre = texte;
  emit dataChanged(index(ligne, k_titre), index(ligne, k_source_titre));
}

void ModeleLegendes::saisir_commentaire(int ligne, const std::string& texte) {
  auto& s = photos_[static_cast<std::size_t>(ligne)].saisie;
  if (!s) s.emplace();
  s->commentaire = texte;
  emit dataChanged(index(ligne, k_commentaire), index(ligne, k_source_commentaire));
}

bool ModeleLegendes::a_des_saisies() const {
  return std::any_of(photos_.begin(), photos_.end(),
                     [](const Photo& p) { return p.saisie.has_value(); });
}

std::vector<std::string> ModeleLegendes::enregistrer() {
  std::vector<std::string> echecs;
  for (std::size_t i = 0; i < photos_.size(); ++i) {
    Photo& p = photos_[i];
    // Only rows with typed text are written. A failed write keeps its Saisie and adds its message
    // to echecs.
    if (!p.saisie) continue;
    const Status s = ecrire_legendes_xmp(chemin(static_cast<int>(i)), p.saisie->titre,
                                         p.saisie->commentaire, depot_);
    if (!s.ok()) {
      echecs.push_back(s.error());
      continue;
    }
    p.saisie.reset();
    // recharger re-reads the row so its new sources show. The dataChanged that follows makes the
    // view call data(), which starts that read.
    recharger(static_cast<int>(i));
    emit dataChanged(index(static_cast<int>(i), 0), index(static_cast<int>(i), columnCount() - 1));
  }
  return echecs;
}

}  // namespace galerion
