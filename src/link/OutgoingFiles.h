#pragma once

// The files being sent to the phones, one after the other. Server queue only.
class OutgoingFiles {};
