// Format adaptatif de Galerion : ce que le script ajoute aux pages, qui marchent sans lui
// (simples liens) : glisser du doigt et flèches du clavier d'une photo à l'autre, Échap vers
// l'index, photos voisines chargées d'avance, et le diaporama en plein écran.
'use strict';
(function () {
  const script = document.currentScript;
  const racine = new URL('.', script ? script.src : location.href);
  const lien = (selecteur) => document.querySelector(selecteur);
  const aller = (a) => { if (a) location.href = a.href; };

  // Photos voisines : leur image est demandée d'avance, à la taille que la page choisira,
  // mais seulement une fois la photo de la page arrivée, pour ne pas la retarder.
  const voisines = () => {
    for (const a of document.querySelectorAll('a[data-srcset]')) {
      const img = new Image();
      img.sizes = a.dataset.sizes;
      img.srcset = a.dataset.srcset;
    }
  };
  const photo = document.querySelector('main.photo img');
  if (photo && !photo.complete) photo.addEventListener('load', () => setTimeout(voisines, 200));
  else if (photo) setTimeout(voisines, 200);

  let diaporama = null;

  document.addEventListener('keydown', (e) => {
    if (e.altKey || e.ctrlKey || e.metaKey) return;
    if (diaporama) {
      if (e.key === 'Escape') diaporama.arreter();
      else if (e.key === 'ArrowRight') diaporama.avancer(1);
      else if (e.key === 'ArrowLeft') diaporama.avancer(-1);
      else if (e.key === ' ') { e.preventDefault(); diaporama.basculer(); }
      return;
    }
    if (e.key === 'ArrowRight') aller(lien('a[rel=next]'));
    else if (e.key === 'ArrowLeft') aller(lien('a[rel=prev]'));
    else if (e.key === 'Escape') aller(lien('a.index'));
  });

  // Glisser : horizontal et d'au moins 50 pixels, pour ne pas gêner le défilement.
  let depart = null;
  document.addEventListener('touchstart', (e) => {
    depart = e.touches.length === 1 ? {x: e.touches[0].clientX, y: e.touches[0].clientY} : null;
  }, {passive: true});
  document.addEventListener('touchend', (e) => {
    if (!depart || e.changedTouches.length !== 1) return;
    const dx = e.changedTouches[0].clientX - depart.x;
    const dy = e.changedTouches[0].clientY - depart.y;
    depart = null;
    if (Math.abs(dx) < 50 || Math.abs(dx) < 1.5 * Math.abs(dy)) return;
    if (diaporama) diaporama.avancer(dx < 0 ? 1 : -1);
    else aller(lien(dx < 0 ? 'a[rel=next]' : 'a[rel=prev]'));
  }, {passive: true});

  // La liste des photos est un script à part, chargé au premier diaporama : une page ouverte
  // depuis le disque ne peut pas lire de fichier de données, mais peut charger un script.
  function chargerListe() {
    return new Promise((ok, echec) => {
      if (window.galerionDiaporama) return ok(window.galerionDiaporama);
      const s = document.createElement('script');
      s.src = new URL('adaptatif-diaporama.js', racine).href;
      s.onload = () => ok(window.galerionDiaporama);
      s.onerror = echec;
      document.head.append(s);
    });
  }

  function source(photo, img) {
    const rapport = photo.largeur > 0 && photo.hauteur > 0 ? photo.largeur / photo.hauteur : 1.5;
    img.sizes = `min(100vw, calc((100vh - 3rem) * ${rapport.toFixed(4)}))`;
    // Each copy is described by its true width: a narrow photo is never enlarged.
    const moyenne = photo.largeur > 0 ? Math.min(640, photo.largeur) : 640;
    const grande = photo.largeur > 0 ? Math.min(1600, photo.largeur) : 1600;
    img.srcset = `${new URL('jpeg/' + photo.nom, racine).href} ${moyenne}w` +
        (grande > moyenne ? `, ${new URL('grand/' + photo.nom, racine).href} ${grande}w` : '');
    img.src = new URL('jpeg/' + photo.nom, racine).href;
  }

  function demarrer(liste) {
    // Le diaporama montre les photos ; les vidéos se regardent sur leur page.
    const numero = Number(document.body.dataset.numero || 0);
    const photos = liste.photos.filter((p) => !p.video);
    if (!photos.length) return;
    const debut = liste.photos.slice(0, numero).filter((p) => !p.video).length;
    const cadre = document.createElement('div');
    cadre.className = 'diaporama-plein';
    cadre.setAttribute('role', 'dialog');
    cadre.setAttribute('aria-label', 'Diaporama');
    const img = document.createElement('img');
    const legende = document.createElement('p');
    legende.setAttribute('aria-live', 'polite');
    const pause = document.createElement('p');
    pause.className = 'pause';
    pause.textContent = 'Pause';
    pause.hidden = true;
    cadre.append(img, legende, pause);
    document.body.append(cadre);

    let n = debut % photos.length;
    let minuterie = 0;
    let enPause = false;
    const suivante = new Image();
    const montrer = () => {
      const photo = photos[n];
      source(photo, img);
      img.alt = photo.titre;
      legende.textContent = `${photo.titre} (${n + 1} / ${photos.length})`;
      source(photos[(n + 1) % photos.length], suivante);
      planifier();
    };
    const planifier = () => {
      clearTimeout(minuterie);
      if (!enPause) minuterie = setTimeout(() => d.avancer(1), liste.duree * 1000);
    };
    const d = {
      avancer(pas) { n = (n + pas + photos.length) % photos.length; montrer(); },
      basculer() { enPause = !enPause; pause.hidden = !enPause; planifier(); },
      arreter() {
        clearTimeout(minuterie);
        diaporama = null;
        cadre.remove();
        if (document.fullscreenElement && document.exitFullscreen) {
          document.exitFullscreen().catch(() => {});
        }
      },
    };
    cadre.addEventListener('click', () => d.basculer());
    diaporama = d;
    if (cadre.requestFullscreen) cadre.requestFullscreen().catch(() => {});
    document.addEventListener('fullscreenchange', function fin() {
      // Leaving full screen by the browser's own means (Échap) ends the slideshow too.
      if (!document.fullscreenElement) {
        document.removeEventListener('fullscreenchange', fin);
        if (diaporama === d) d.arreter();
      }
    });
    montrer();
  }

  for (const bouton of document.querySelectorAll('[data-diaporama]')) {
    bouton.hidden = false;
    bouton.addEventListener('click', () => {
      if (!diaporama) chargerListe().then(demarrer, () => {});
    });
  }
})();
