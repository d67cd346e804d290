// SPDX-License-Identifier: GPL-3.0-or-later
// Result of an operation that can fail in an expected way: a value, or a French message
// that names the failing file or folder and the system's reason. Exceptions never cross
// the core's interface; failures travel as these values.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace galerion {

struct Erreur {
  std::string message;
};

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : data_(std::move(value)) {}         // NOLINT(google-explicit-constructor)
  Result(Erreur erreur) : data_(std::move(erreur)) {}  // NOLINT(google-explicit-constructor)

  bool ok() const { return std::holds_alternative<T>(data_); }
  explicit operator bool() const { return ok(); }
  const T& value() const& { return std::get<T>(data_); }
  T& value() & { return std::get<T>(data_); }
  T&& value() && { return std::get<T>(std::move(data_)); }
  const T& operator*() const& { return value(); }
  const T* operator->() const { return &value(); }
  const std::string& error() const { return std::get<Erreur>(data_).message; }

 private:
  std::variant<T, Erreur> data_;
};

// For operations that return nothing but may fail.
struct Ok {};
using Status = Result<Ok>;

inline Status succes() { return Ok{}; }
inline Erreur echec(std::string message) { return Erreur{std::move(message)}; }

}  // namespace galerion
