// The runtime library: exceptions, number and date formatting, strings, files and folders.
#pragma once

#include <exception>
#include <string>

namespace vcl {

// The root of every failure the platform and the components raise.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : FMessage(std::move(message)) {}
  const std::string& Message() const { return FMessage; }
  const char* what() const noexcept override { return FMessage.c_str(); }

 private:
  std::string FMessage;
};

class EConvertError : public Exception { using Exception::Exception; };
class EInOutError : public Exception { using Exception::Exception; };
class EReadError : public Exception { using Exception::Exception; };
class EResNotFound : public Exception { using Exception::Exception; };
class EInvalidGraphic : public Exception { using Exception::Exception; };
class EInvalidOperation : public Exception { using Exception::Exception; };
class EListError : public Exception { using Exception::Exception; };

}  // namespace vcl
