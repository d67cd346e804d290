// SPDX-License-Identifier: GPL-3.0-or-later
// The keyring through libsecret. No Qt header here: glib's and Qt's keywords clash.
#include <gio/gio.h>
#include <libsecret/secret.h>

#include "app/trousseau.h"

namespace galerion {
namespace {

// Built once. Items are keyed by the two string attributes adresse and utilisateur, and the
// null-named entry ends the attribute list. With SECRET_SCHEMA_NONE, lookups also match the schema
// name.
const SecretSchema* schema() {
  static const SecretSchema s = {"fr.galerion.Publication",
                                 SECRET_SCHEMA_NONE,
                                 {{"adresse", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                  {"utilisateur", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                  {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                 0,
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 nullptr};
  return &s;
}

// Asks the bus daemon through the named method. NameHasOwner takes the name and answers a boolean.
// ListActivatableNames takes no argument and returns a list that is searched for the name. A call
// error or the 1000 ms timeout counts as absent.
bool nom_present(GDBusConnection* bus, const char* methode, const char* nom) {
  GError* erreur = nullptr;
  GVariant* r = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", methode,
      g_strcmp0(methode, "NameHasOwner") == 0 ? g_variant_new("(s)", nom) : nullptr, nullptr,
      G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, &erreur);
  if (r == nullptr) {
    g_clear_error(&erreur);
    return false;
  }
  bool present = false;
  if (g_strcmp0(methode, "NameHasOwner") == 0) {
    gboolean a = FALSE;
    g_variant_get(r, "(b)", &a);
    present = a != FALSE;
  } else {
    GVariantIter* noms = nullptr;
    g_variant_get(r, "(as)", &noms);
    const gchar* n = nullptr;
    while (g_variant_iter_loop(noms, "&s", &n)) {
      if (g_strcmp0(n, nom) == 0) present = true;
    }
    g_variant_iter_free(noms);
  }
  g_variant_unref(r);
  return present;
}

class TrousseauLibsecret final : public Trousseau {
 public:
  // Probed on the first call only. connu_ is set first, so every later call returns the cached
  // answer, a false one included.
  bool disponible() override {
    if (!connu_) {
      connu_ = true;
      // Without a session bus address GIO would launch a bus of its own: none is running.
      const char* adresse = g_getenv("DBUS_SESSION_BUS_ADDRESS");
      const char* runtime = g_getenv("XDG_RUNTIME_DIR");
      gchar* bus_standard =
          runtime != nullptr ? g_build_filename(runtime, "bus", nullptr) : nullptr;
      // A bus is taken as present when the address variable is non-empty or the socket
      // $XDG_RUNTIME_DIR/bus exists.
      const bool bus_connu =
          (adresse != nullptr && adresse[0] != 0) ||
          (bus_standard != nullptr && g_file_test(bus_standard, G_FILE_TEST_EXISTS));
      g_free(bus_standard);
      if (!bus_connu) return disponible_ = false;
      GError* erreur = nullptr;
      GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &erreur);
      if (bus == nullptr) {
        g_clear_error(&erreur);
        return disponible_ = false;
      }
      // Available when the secrets service is running now or can be activated on demand.
      disponible_ = nom_present(bus, "NameHasOwner", "org.freedesktop.secrets") ||
                    nom_present(bus, "ListActivatableNames", "org.freedesktop.secrets");
      g_object_unref(bus);
    }
    return disponible_;
  }

  std::optional<std::string> lire(const std::string& adresse,
                                  const std::string& utilisateur) override {
    // Each operation checks availability first, so no libsecret call is made without a session
    // bus.
    if (!disponible()) return std::nullopt;
    GError* erreur = nullptr;
    // Both attributes must match; an empty user is still a value that is matched. Errors are
    // dropped, so an error and an absent entry both give nullopt.
    gchar* mdp = secret_password_lookup_sync(schema(), nullptr, &erreur, "adresse", adresse.c_str(),
                                             "utilisateur", utilisateur.c_str(), nullptr);
    g_clear_error(&erreur);
    if (mdp == nullptr) return std::nullopt;
    std::string texte(mdp);
    // The password is copied out first; secret_password_free clears the libsecret buffer before
    // freeing it.
    secret_password_free(mdp);
    return texte;
  }

  bool enregistrer(const std::string& adresse, const std::string& utilisateur,
                   const std::string& mot_de_passe) override {
    if (!disponible()) return false;
    GError* erreur = nullptr;
    const std::string libelle = "Galerion : publication sur " + adresse;
    // Stored in the default collection, labelled with the address. An item with the same
    // attributes is updated in place.
    const gboolean ok = secret_password_store_sync(
        schema(), SECRET_COLLECTION_DEFAULT, libelle.c_str(), mot_de_passe.c_str(), nullptr,
        &erreur, "adresse", adresse.c_str(), "utilisateur", utilisateur.c_str(), nullptr);
    g_clear_error(&erreur);
    return ok != FALSE;
  }

  void oublier(const std::string& adresse, const std::string& utilisateur) override {
    if (!disponible()) return;
    GError* erreur = nullptr;
    // Removes the items that match both attributes; errors are ignored.
    secret_password_clear_sync(schema(), nullptr, &erreur, "adresse", adresse.c_str(),
                               "utilisateur", utilisateur.c_str(), nullptr);
    g_clear_error(&erreur);
  }

 private:
  bool connu_ = false;
  bool disponible_ = false;
};

}  // namespace

// The availability probe runs lazily, on the first call to disponible.
std::unique_ptr<Trousseau> trousseau_systeme() { return std::make_unique<TrousseauLibsecret>(); }

}  // namespace galerion
