#include "link/WebSocketServer.h"

void WebSocketServer::findDevice() {}
void WebSocketServer::sendMediaCommand(const std::string&) {}
void WebSocketServer::sendNavCommand(const std::string&) {}
void WebSocketServer::requestSmsHistory() {}
void WebSocketServer::requestCallHistory() {}
void WebSocketServer::sendClipboard(const std::string&) {}
void WebSocketServer::makeCall(const std::string&, std::int64_t) {}
void WebSocketServer::answerCall() {}
void WebSocketServer::hangupCall() {}
void WebSocketServer::toggleSpeaker(bool) {}
void WebSocketServer::toggleMute(bool) {}
void WebSocketServer::sendReply(const std::string&, const std::string&) {}
void WebSocketServer::sendSms(const std::string&, const std::string&, std::int64_t) {}
