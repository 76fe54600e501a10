/*
 * Builds a short-lived two-level certificate chain for TLS tests. MakeTestCa creates an authority
 * that signs itself, then a server certificate signed with the authority's key, and writes both
 * certificates and the server key as PEM. The authority's key is freed without being written, so
 * nothing more can be signed after the call. The folder must already exist, since fopen creates no
 * directories.
 */
#pragma once

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace tb::testing_support {

// A certificate authority made on the spot and a server certificate it signed, for
// 127.0.0.1, ::1, localhost and the ".test" names the test resolver knows, written as PEM
// files into a folder. A client trusting `caFile` verifies the server as it would a real one.
struct TestCa {
  std::string caFile;
  std::string certFile;
  std::string keyFile;
};

namespace detail {

inline bool AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (!ext) return false;
  // Position -1 appends, and X509_add_ext stores a copy, so ext still has to be freed here.
  bool ok = X509_add_ext(cert, ext, -1) == 1;
  X509_EXTENSION_free(ext);
  return ok;
}

inline X509* NewCertificate(EVP_PKEY* key, const char* commonName, long serial) {
  X509* cert = X509_new();
  // Versions count from zero: 2 means X.509 v3, which extensions require.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
  // Valid from a minute ago until a day from now, which tolerates a slightly slow clock.
  X509_gmtime_adj(X509_getm_notBefore(cert), -60);
  X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
  X509_set_pubkey(cert, key);
  X509_NAME_add_entry_by_txt(X509_get_subject_name(cert), "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  return cert;
}

inline bool WritePem(const std::string& path, X509* cert, EVP_PKEY* key) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  // A non-null cert takes precedence over key; the key is written unencrypted, so loading it needs
  // no passphrase.
  bool ok = cert ? PEM_write_X509(f, cert) == 1
                 : PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  std::fclose(f);
  return ok;
}

}  // namespace detail

inline TestCa MakeTestCa(const std::filesystem::path& folder) {
  using namespace detail;
  TestCa files{(folder / "ca.pem").string(), (folder / "server.pem").string(),
               (folder / "server-key.pem").string()};
  EVP_PKEY* caKey = EVP_EC_gen("P-256");
  X509* ca = NewCertificate(caKey, "Tank Bastion test authority", 1);
  X509_set_issuer_name(ca, X509_get_subject_name(ca));
  AddExtension(ca, ca, NID_basic_constraints, "critical,CA:TRUE");
  AddExtension(ca, ca, NID_key_usage, "critical,keyCertSign,cRLSign");
  // The hash is taken from the certificate's public key, which NewCertificate has already set.
  AddExtension(ca, ca, NID_subject_key_identifier, "hash");
  // Signing comes last because the signature covers the names and extensions; a later change would
  // invalidate it.
  X509_sign(ca, caKey, EVP_sha256());

  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = NewCertificate(key, "127.0.0.1", 2);
  X509_set_issuer_name(cert, X509_get_subject_name(ca));
  AddExtension(cert, ca, NID_basic_constraints, "critical,CA:FALSE");
  AddExtension(cert, ca, NID_ext_key_usage, "serverAuth");
  // Clients match the host against these entries, so a new test host name must be added here.
  AddExtension(cert, ca, NID_subject_alt_name,
               "IP:127.0.0.1,IP:::1,DNS:localhost,DNS:promo.test,DNS:stall.test,DNS:lan.test");
  X509_sign(cert, caKey, EVP_sha256());

  WritePem(files.caFile, ca, nullptr);
  WritePem(files.certFile, cert, nullptr);
  WritePem(files.keyFile, nullptr, key);
  X509_free(cert);
  X509_free(ca);
  EVP_PKEY_free(key);
  EVP_PKEY_free(caKey);
  return files;
}

}  // namespace tb::testing_support
