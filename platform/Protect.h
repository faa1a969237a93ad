#pragma once
// Protects short secrets (the proxy password) for the current user:
// AES-256-GCM under a random per-user key kept in the user's config folder
// (Varnelo/protect.key, mode 0600), created on first use. A protected text is
// "DP1:" followed by base64url of nonce, cipher text and tag, so it stays a
// single INI-safe line. A password of up to 76 UTF-8 bytes protects to at
// most 143 bytes, the longest value the settings store reads back.

#include <QString>
#include <optional>

namespace protect {

constexpr int maxPlainBytes = 76;

// Empty text stays empty. Returns an empty optional when no key could be had.
std::optional<QString> protect(const QString& plain);
// Returns the secret, or nullopt when the text is not a protected value for
// this user (then callers take it as plain text).
std::optional<QString> unprotect(const QString& stored);
// unprotect(), falling back to the stored text itself.
QString reveal(const QString& stored);

// Where the key lives (for tests).
QString keyPath();

} // namespace protect
